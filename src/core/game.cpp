/*
 * Takes the player from level to level: each loaded level gets a battle between the player's team
 * and the enemy's, and the battle's end brings up the win or the fail screen. Control runs through
 * events. `Start` subscribes and asks for the first level, `OnLevelLoaded` builds and starts the
 * battle, and `OnBattleDone` handles the result; later level changes go through `ChangeLevel`.
 * `_currentLevelIndex` has to be right before a load is asked for, because the load handler reads
 * it. A battle that is over or stopped stays in `_battle` until the next one replaces it.
 */
#include "core/game.h"

#include "core/game_environment.h"

#include <string>
#include <utility>

#include "analytics/analytics_manager.h"
#include "core/bastions/bastion_factory.h"
#include "core/bastions/i_bastion.h"
#include "core/battle_system/battle_factory.h"
#include "core/debugging/debug_screen.h"
#include "core/game_dependencies.h"
#include "core/level_environment/level.h"
#include "core/level_environment/level_dependencies.h"
#include "core/level_switch/level_progress.h"
#include "core/level_switch/level_switcher.h"
#include "core/saving/level_saver.h"
#include "core/saving/level_stars.h"
#include "core/sounds/game_sound_player.h"
#include "core/teams/i_team.h"
#include "core/teams/team_factory.h"
#include "core/ui/screens/fail/ui_fail_screen.h"
#include "core/ui/screens/game/bastion_health/bastion_health_display.h"
#include "core/ui/screens/game/points_score_display.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "core/ui/screens/loading/ui_loading_screen.h"
#include "core/ui/screens/ui_screens.h"
#include "core/ui/screens/win/ui_win_screen.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/haptics/haptics_player.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace Core {

namespace {

using UI::Screens::Fail::UIFailScreen;
using UI::Screens::Game::UIGameScreen;
using UI::Screens::Loading::UILoadingScreen;
using UI::Screens::Win::UIWinScreen;

constexpr int kFrameRate = 60;

// Turns a reference that has to be set into a plain one, so that an unset or dead reference fails
// here with an exception instead of at some later use.
template <typename T>
T& Required(const platform::Ref<T>& ref) {
    T* target = ref.Get();
    if (target == nullptr) throw platform::NullReferenceError();
    return *target;
}

UI::Screens::Game::PointsScoreDisplay& PointsScore(UIGameScreen& screen) {
    return Required(screen.PointsScore());
}

UI::Screens::Game::BastionHealth::BastionHealthDisplay& HealthDisplay(UIGameScreen& screen) {
    return Required(screen.BastionHealthDisplay());
}

}  // namespace

// `haptics` may be null, and the vibrations are then skipped. A negative `startLevel` means going
// on from the saved progress; 0 or more names the level to start with. Nothing is subscribed or
// loaded before `Start`.
Game::Game(GameDependencies& gameDependencies, platform::World& world, platform::IHapticsPlayer* haptics,
           int startLevel)
    : _gameDependencies(gameDependencies), _world(world), _haptics(haptics), _startLevel(startLevel) {}

Game::~Game() {
    Stop();
}

// Keeps the event's address with the token so that `Stop` can undo the subscription. The handler
// captures `this`, so it must not stay subscribed once the controller is gone.
void Game::Listen(platform::Event<>& event, void (Game::*handler)()) {
    _buttonSubscriptions.push_back({&event, event.Subscribe([this, handler] { (this->*handler)(); })});
}

void Game::Start() {
    _world.Time().targetFrameRate = kFrameRate;
    Sounds::GameSoundPlayer::Of(_world).Preload();
    LevelSwitch::LevelSwitcher& switcher = _gameDependencies.LevelSwitcher;
    // A saved index that names no level (the list may have shrunk) starts the first level.
    if (_startLevel >= 0) {
        // With 10 levels, a start level of 3 is taken as it is, while 12 falls back to 0.
        _currentLevelIndex = _startLevel < switcher.LevelsCount() ? _startLevel : 0;
    } else {
        _currentLevelIndex =
            LevelSwitch::LevelProgress(_gameDependencies.LevelSaver).StartLevelIndex(switcher.LevelsCount());
    }
    UI::Screens::UIScreens& screens = _gameDependencies.UIScreens;
    screens.GetScreen<UIGameScreen>().ShowOne();
    Listen(screens.GetScreen<UIFailScreen>().RestartPressed, &Game::OnRestartPressed);
    Listen(screens.GetScreen<UIWinScreen>().NextLevelPressed, &Game::OnNextLevelPressed);
    switcher.Initialize(_gameDependencies);
    // Both switcher events are subscribed before the first load is asked for, so that its start
    // and its end are heard. `_isStarted` is also set before the load: should the load throw,
    // `Stop` still undoes what has been subscribed so far.
    _levelLoadedToken =
        switcher.LevelLoaded.Subscribe([this](LevelSwitch::ILevel* level) { OnLevelLoaded(level); });
    _levelLoadStartedToken = switcher.LevelLoadStarted.Subscribe([this] { OnLevelLoadStarted(); });
    _isStarted = true;
    switcher.LoadLevelByIndex(_currentLevelIndex);
    Debugging::DebugScreen& debugScreen = _gameDependencies.DebugScreen;
    // The overlay's restart and skip buttons share the handlers of the fail and win screens, so
    // those handlers can also run in the middle of a battle.
    Listen(debugScreen.RestartScenePressed, &Game::OnRestartPressed);
    Listen(debugScreen.SkipLevelPressed, &Game::OnNextLevelPressed);
    Listen(debugScreen.SavingResetPressed, &Game::OnSavingResetPressed);
}

// Runs its steps once per start: the destructor calls it again after an explicit call, and the
// flag makes that second call return at once. The flag is cleared first, so a level change asked
// for during the teardown is turned down by `ChangeLevel`.
void Game::Stop() {
    if (!_isStarted) return;
    _isStarted = false;
    for (const Subscription& subscription : _buttonSubscriptions)
        subscription.event->Unsubscribe(subscription.token);
    _buttonSubscriptions.clear();
    _gameDependencies.UIScreens.OnDestroy();
    _gameDependencies.LevelSwitcher.LevelLoaded.Unsubscribe(_levelLoadedToken);
    _gameDependencies.LevelSwitcher.LevelLoadStarted.Unsubscribe(_levelLoadStartedToken);
    UnsubscribeFromBattle();
    CleanupLevel();
}

void Game::OnLevelLoadStarted() {
    auto& loading = _gameDependencies.UIScreens.GetScreen<UILoadingScreen>();
    loading.ShowOne();
    loading.ShowProgressBar();
}

void Game::OnLevelLoaded(LevelSwitch::ILevel* level) {
    Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance.Get();
    if (analytics == nullptr) throw platform::NullReferenceError();
    platform::Log::Info("AnalyticsManager: " + analytics->GetObject().Name());
    analytics->OnLevelStarted(_currentLevelIndex);
    UI::Screens::UIScreens& screens = _gameDependencies.UIScreens;
    screens.GetScreen<UILoadingScreen>().ShowProgressBar();
    screens.GetScreen<UIGameScreen>().ShowOne();
    screens.GetScreen<UIGameScreen>().ShowLevel(_currentLevelIndex);
    // A level of another type gives null here, which shows up as a `NullReferenceError` when
    // `CreateBattle` asks for the level's dependencies.
    _currentLevel = dynamic_cast<LevelEnviroment::Level*>(level);
    // The tokens belong to the old battle, so they have to be used up before `_battle` and the
    // tokens are overwritten below.
    UnsubscribeFromBattle();
    _isBattleOver = false;
    // Has to come before `CreateBattle`, so that random numbers drawn while the teams and the
    // battle are being made already come from the battle's own seed.
    StartBattleAfresh();
    _battle = CreateBattle();
    BattleSystem::Battle& battle = *_battle;
    _battleEndToken =
        battle.End.Subscribe([this](const BattleSystem::BattleEndArguments& end) { OnBattleDone(end); });
    _attackStartToken =
        battle.AttackStart.Subscribe([this](Bastions::IBastion& attacker, Bastions::IBastion& defender) {
            OnBattleAttackStarted(attacker, defender);
        });
    _attackInputAppliedToken = battle.AttackInputApplied.Subscribe([this] { OnBattleAttackInputApplied(); });
    _attackDoneToken = battle.AttackDone.Subscribe([this] { OnBattleAttackDone(); });
    Debugging::DebugScreen& debugScreen = _gameDependencies.DebugScreen;
    // This subscription is kept apart from the four above: it outlasts the battle's end, so the
    // overlay goes on following the phase until `StopShowingPhase`.
    _phaseChangedToken = battle.PhaseChanged.Subscribe(
        [&debugScreen](BattleSystem::BattlePhase phase) { debugScreen.ShowBattlePhase(ToString(phase)); });
    // Started last, so that events raised during the start already find their handlers.
    battle.Start();
}

// Depends on nothing but its two arguments, so any battle of a run can be seeded again without
// playing those before it. Number 0 gives the run's seed itself: a run seeded with the result for
// battle 5 opens with battle 5's random numbers. The unsigned arithmetic wraps around at 64 bits,
// which is intended.
std::uint64_t Game::BattleSeed(std::uint64_t runSeed, int index) {
    if (index == 0) return runSeed;
    // splitmix64 of the run's seed and the battle's number.
    std::uint64_t z = runSeed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(index);
    // A multiplication carries changes only towards the higher bits, so each shift first brings
    // high bits down into the low ones. Each step can be undone, so two different battle numbers
    // above 0 never share a seed within a run.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Without a run seed nothing is reset and the battle is not counted. With one, the first battle
// gets number 0 and each later one the next number, so a restarted level is played with a new
// seed.
void Game::StartBattleAfresh() {
    const GameEnvironment* environment = _world.FindService<GameEnvironment>();
    if (environment == nullptr || !environment->RunSeed) return;
    _battleSeed = BattleSeed(*environment->RunSeed, _battlesStarted++);
    _world.Random().Seed(_battleSeed);
    // The seed alone would not make a battle repeatable: the fixed-step clock and the collision
    // state would still carry over what the previous battle left in them.
    _world.Time().RestartFixedSteps();
    _world.Service<platform::PhysicsWorld>().RestartCollisionState();
}

const LevelEnviroment::LevelDependencies& Game::CurrentLevelDependencies() const {
    if (_currentLevel == nullptr) throw platform::NullReferenceError();
    return _currentLevel->Dependencies();
}

// Works in order of need: the bastions come first, the health display and the teams are given
// them, and the battle is given the teams. The new teams replace those of the previous battle in
// the members, where `OnBattleDone` later looks up the player's team.
std::unique_ptr<BattleSystem::Battle> Game::CreateBattle() {
    UIGameScreen& gameScreen = _gameDependencies.UIScreens.GetScreen<UIGameScreen>();
    const LevelEnviroment::LevelDependencies& level = CurrentLevelDependencies();
    Bastions::IBastion* playerOnLevel = level.PlayerBastion.Get();
    Bastions::IBastion* enemyOnLevel = level.EnemyBastion.Get();
    if (playerOnLevel == nullptr || enemyOnLevel == nullptr) throw platform::NullReferenceError();
    Bastions::IBastion& playerBastion = _gameDependencies.BastionFactory.CreatePlayerBastion(*playerOnLevel);
    Bastions::IBastion& enemyBastion = _gameDependencies.BastionFactory.CreateEnemyBastion(*enemyOnLevel);
    HealthDisplay(gameScreen).OnBastionsCreated(playerBastion, enemyBastion);
    auto& pointsScore = PointsScore(gameScreen);
    // A throw of the level left behind may have been counting.
    pointsScore.Clear();
    // The subscription token is not kept, so the subscription lasts as long as the team's event
    // does. The score display is captured by reference and has to last as long.
    auto followThrows = [&pointsScore](Teams::ITeam& team) {
        team.BallLaunched().Subscribe(
            [&pointsScore](BallSystem::IBall& ball, const Teams::ITeam::ThrowResult& result) {
                pointsScore.OnBallThrowStart(ball, result);
            });
    };
    Teams::TeamFactory& teams = _gameDependencies.TeamFactory;
    _currentEnemyTeam =
        teams.CreateEnemyTeam(enemyBastion, level.EnemySettings.Over(teams.EnemyTeamSettings()));
    followThrows(*_currentEnemyTeam);
    _currentPlayerTeam = _gameDependencies.TeamFactory.CreatePlayerTeam(playerBastion);
    followThrows(*_currentPlayerTeam);
    // The enemy team is made first, but the player's team stands first and so moves first.
    const std::vector<Teams::ITeam*> order{_currentPlayerTeam.get(), _currentEnemyTeam.get()};
    // The battle is handed plain pointers and references. `_currentPlayerTeam` and
    // `_currentEnemyTeam` hold the teams and have to keep them for as long as the battle uses
    // them.
    std::unique_ptr<BattleSystem::Battle> battle = _gameDependencies.BattleFactory.CreateBattle(
        order, level.LauncherSpawnpoint, *_currentPlayerTeam, gameScreen.Displays());
    battle->SetPointsManager(level.PointsManager);
    return battle;
}

void Game::OnBattleAttackStarted(Bastions::IBastion&, Bastions::IBastion&) {
    PointsScore(_gameDependencies.UIScreens.GetScreen<UIGameScreen>()).OnAttackStart();
}

void Game::OnBattleAttackInputApplied() {
    HealthDisplay(_gameDependencies.UIScreens.GetScreen<UIGameScreen>()).SizeupBastion();
}

void Game::OnBattleAttackDone() {
    HealthDisplay(_gameDependencies.UIScreens.GetScreen<UIGameScreen>()).ReturnSizeToNormal();
}

// Unsubscribes before anything else, so that nothing the battle raises after its end reaches the
// controller. This happens while `End` is still being raised.
void Game::OnBattleDone(const BattleSystem::BattleEndArguments& endArguments) {
    UnsubscribeFromBattle();
    _isBattleOver = true;
    // Identity, not equality: only the very team object of this battle's player wins.
    const Teams::ITeam* winner = endArguments.WinnerTeam.Get();
    // An end without a winner counts as a loss for the player.
    if (winner != nullptr && winner == _currentPlayerTeam.get()) {
        OnPlayerWin();
    } else {
        OnPlayerLose();
    }
}

// Leaves `PhaseChanged` alone, which `StopShowingPhase` handles. It is called on several paths for
// the same battle, at its end and again at cleanup, and so clears the tokens once they are used.
void Game::UnsubscribeFromBattle() {
    if (_battle == nullptr) return;
    _battle->End.Unsubscribe(_battleEndToken);
    _battle->AttackStart.Unsubscribe(_attackStartToken);
    _battle->AttackInputApplied.Unsubscribe(_attackInputAppliedToken);
    _battle->AttackDone.Unsubscribe(_attackDoneToken);
    _battleEndToken = _attackStartToken = _attackInputAppliedToken = _attackDoneToken = 0;
}

void Game::StopShowingPhase() {
    if (_battle != nullptr) _battle->PhaseChanged.Unsubscribe(_phaseChangedToken);
    _phaseChangedToken = 0;
}

// Leaves `_currentLevelIndex` and the saved level as they are; only `OnNextLevelPressed` moves
// them on. A player who quits on the win screen has the stars recorded but not the next level.
void Game::OnPlayerWin() {
    Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance.Get();
    if (analytics == nullptr) throw platform::NullReferenceError();
    analytics->OnLevelFinished(_currentLevelIndex, 0);
    auto& winScreen = _gameDependencies.UIScreens.GetScreen<UIWinScreen>();
    const Bastions::IBastion* playerBastion =
        _currentPlayerTeam != nullptr ? &_currentPlayerTeam->Bastion() : nullptr;
    // The stars depend on the health the player's bastion has left; without a team the health
    // counts as 0.
    const int stars = winScreen.StarsFor(playerBastion != nullptr ? playerBastion->Health() : 0.0f);
    Saving::LevelStars(_gameDependencies.LevelSaver.Store()).Record(_currentLevelIndex, stars);
    // The result is filled in before the screen is shown, so it never comes up with the figures of
    // an earlier win.
    winScreen.ShowResult(_currentLevelIndex, stars);
    winScreen.ShowOne();
    if (_haptics != nullptr) _haptics->PlayConstant(0.1f, 1.0f, 0.1f);
    Sounds::GameSoundPlayer::Of(_world).BattleWon();
}

void Game::OnPlayerLose() {
    Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance.Get();
    if (analytics == nullptr) throw platform::NullReferenceError();
    analytics->OnLevelFailed(_currentLevelIndex, "out_of_health", 0);
    _gameDependencies.UIScreens.GetScreen<UIFailScreen>().ShowOne();
    if (_haptics != nullptr) _haptics->PlayConstant(0.2f, 0.2f, 0.2f);
    Sounds::GameSoundPlayer::Of(_world).BattleLost();
}

void Game::OnRestartPressed() {
    Analytics::AnalyticsManager* analytics = Analytics::AnalyticsManager::Instance.Get();
    if (analytics == nullptr) throw platform::NullReferenceError();
    analytics->OnLevelRestarted(_currentLevelIndex);
    platform::Log::Info("Restart Pressed");
    ChangeLevel(_currentLevelIndex);
}

void Game::OnNextLevelPressed() {
    platform::Log::Info("Next level Pressed");
    const int next = _currentLevelIndex + 1;
    // Past the last level the game goes round to the first: with 10 levels, index 9 gives next =
    // 10, which is out of range and becomes 0.
    const int newIndex = next < _gameDependencies.LevelSwitcher.LevelsCount() ? next : 0;
    _currentLevelIndex = newIndex;
    Progress().OnLevelReached(newIndex);
    // Saved before the level is changed, so that quitting during the load still resumes at the new
    // level.
    _gameDependencies.LevelSaver.Save(newIndex);
    ChangeLevel(_currentLevelIndex);
}

LevelSwitch::LevelProgress Game::Progress() const {
    return LevelSwitch::LevelProgress(_gameDependencies.LevelSaver, _furthestSaver);
}

void Game::RequestLevel(int levelIndex) {
    // Checked before anything is written, so an index out of range never reaches the saved
    // progress.
    if (levelIndex < 0 || levelIndex >= _gameDependencies.LevelSwitcher.LevelsCount()) {
        platform::Log::Warning("There is no level " + std::to_string(levelIndex) + " to choose");
        return;
    }
    platform::Log::Info("Level " + std::to_string(levelIndex + 1) + " chosen on the level map");
    // The furthest level is written before the saved level may go down, so that a store from
    // before the furthest level had its own key keeps it.
    Progress().OnLevelReached(levelIndex);
    _gameDependencies.LevelSaver.Save(levelIndex);
    // Before `Start` this only logs a warning, yet the choice has already been saved by then.
    ChangeLevel(levelIndex);
}

void Game::OnSavingResetPressed() {
    // Forgetting the progress also takes the player back to the first level at once.
    Progress().OnSavingResetPressed();
    _currentLevelIndex = 0;
    ChangeLevel(_currentLevelIndex);
}

// Both checks come before any change, so a refused request leaves the running battle and the
// current index untouched. With no levels at all, every index is refused.
void Game::ChangeLevel(int index) {
    if (!_isStarted) {
        platform::Log::Warning("The game has not started: no level to leave for level " +
                               std::to_string(index));
        return;
    }
    LevelSwitch::LevelSwitcher& switcher = _gameDependencies.LevelSwitcher;
    if (index < 0 || index >= switcher.LevelsCount()) {
        platform::Log::Warning("There is no level " + std::to_string(index) + " to go to (there are " +
                               std::to_string(switcher.LevelsCount()) + "); staying on this one");
        return;
    }
    _currentLevelIndex = index;
    // The loading screen comes up first; the battle is stopped before the new level can
    // arrive, so nothing of it is left to reach into the next one.
    switcher.LoadLevelByIndex(index);
    // Relies on `LoadLevelByIndex` returning before `LevelLoaded` is raised. If it were raised
    // inside that call, `_battle` would already be the new battle, and this would stop it.
    CleanupLevel();
    // Here, not in `CleanupLevel`: when the game scene goes away the overlay may be gone first.
    _gameDependencies.DebugScreen.ShowBattlePhase("");
}

void Game::CleanupLevel() {
    // When the game scene goes away its screens may already be gone; the battle still stops.
    UIGameScreen* gameScreen = nullptr;
    // Looks through the list instead of calling `GetScreen`, because a missing screen is allowed
    // here: a dead reference gives null, which the cast passes on as null.
    for (const auto& screen : _gameDependencies.UIScreens.Screens()) {
        if (gameScreen == nullptr) gameScreen = dynamic_cast<UIGameScreen*>(screen.Get());
    }
    if (gameScreen != nullptr) {
        if (auto* health = gameScreen->BastionHealthDisplay().Get()) health->ResetSelf();
        gameScreen->Displays().ResetSelf();
    }
    // A stopped battle has nothing more to say to the controller.
    UnsubscribeFromBattle();
    // Comes before the battle is stopped, so that a phase change raised while stopping cannot
    // reach an overlay that may be gone.
    StopShowingPhase();
    // The battle is stopped but kept. Closing the game while a level is loading comes through here
    // a second time, so `Stop` has to bear being called on a battle already stopped.
    if (_battle != nullptr) _battle->Stop();
}

}  // namespace Core
