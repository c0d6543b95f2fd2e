#pragma once

#include <memory>

#include "core/battle_system/battle.h"
#include "core/battle_system/battle_end_arguments.h"
#include "core/level_switch/level_progress.h"
#include "platform/base/event.h"

namespace platform {
class IHapticsPlayer;
class World;
}  // namespace platform
namespace Core::Bastions {
class IBastion;
}
namespace Core::LevelEnviroment {
class Level;
class LevelDependencies;
}  // namespace Core::LevelEnviroment
namespace Core::LevelSwitch {
class ILevel;
}
namespace Core::Teams {
class ITeam;
}
namespace Core::Saving {
class LevelSaver;
}

namespace Core {

class GameDependencies;

/// The game controller: ties the screens, level loading, battles, saving, analytics and
/// haptics together. Once started it only reacts, to the level switcher, to the battle and to
/// the buttons of the end screens and the debug overlay.
class Game {
public:
    /// `gameDependencies` and `world` must outlive the controller; `haptics` may be none. A
    /// `startLevel` of 0 or more starts there instead of at the saved level.
    Game(GameDependencies& gameDependencies, platform::World& world, platform::IHapticsPlayer* haptics,
         int startLevel = -1);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Sets the frame rate, reads the saved level, shows the game screen, subscribes to the
    /// screens, the switcher and the debug overlay, and asks for the saved level.
    void Start();
    /// Unsubscribes from everything and stops the running battle. Safe to call twice.
    void Stop();

    /// Where the furthest level reached is kept (it may be none); it must outlive the controller.
    void SetFurthestLevelSaver(Saving::LevelSaver* furthestSaver) { _furthestSaver = furthestSaver; }
    /// The saved progress as the level map reads it.
    LevelSwitch::LevelProgress Progress() const;

    /// The pause menu's restart: the same as the fail screen's and the debug bar's.
    void RequestRestart() { OnRestartPressed(); }
    /// The level map's choice: plays `levelIndex` (zero-based) and saves it as the level to play,
    /// through the same steps as the next-level action; the furthest level reached stays.
    void RequestLevel(int levelIndex);

    /// Leaves the current level for level `index` (zero-based), whatever its battle is doing:
    /// the battle is stopped (its aiming input let go, the warriors still walking in removed,
    /// both teams reset) and the level is loaded. Saves nothing. Restart, next level, reset
    /// progress and every menu that changes the level go through here. An index outside the
    /// level list is refused with a warning and changes nothing; so is a call before `Start`.
    void ChangeLevel(int index);

    /// Zero-based index of the level being played.
    int CurrentLevelIndex() const { return _currentLevelIndex; }
    /// The battle of the current level (kept after it is stopped); none before the first level.
    BattleSystem::Battle* CurrentBattle() const { return _battle.get(); }
    LevelEnviroment::Level* CurrentLevel() const { return _currentLevel; }
    const std::shared_ptr<Teams::ITeam>& CurrentPlayerTeam() const { return _currentPlayerTeam; }
    /// The enemy's team of the current battle; none before the first level. Its object goes when
    /// the battle is stopped.
    const std::shared_ptr<Teams::ITeam>& CurrentEnemyTeam() const { return _currentEnemyTeam; }
    /// Whether the current battle has ended (the win or the fail screen is up).
    bool IsBattleOver() const { return _isBattleOver; }

private:
    struct Subscription {
        platform::Event<>* event = nullptr;
        platform::SubscriptionToken token = 0;
    };

    void OnLevelLoadStarted();
    void OnLevelLoaded(LevelSwitch::ILevel* level);
    void OnBattleAttackStarted(Bastions::IBastion& attacker, Bastions::IBastion& defender);
    void OnBattleAttackInputApplied();
    void OnBattleAttackDone();
    void OnBattleDone(const BattleSystem::BattleEndArguments& endArguments);
    void OnRestartPressed();
    void OnNextLevelPressed();
    void OnSavingResetPressed();
    void OnPlayerWin();
    void OnPlayerLose();
    std::unique_ptr<BattleSystem::Battle> CreateBattle();
    void CleanupLevel();
    void UnsubscribeFromBattle();
    void StopShowingPhase();
    const LevelEnviroment::LevelDependencies& CurrentLevelDependencies() const;
    void Listen(platform::Event<>& event, void (Game::*handler)());

    GameDependencies& _gameDependencies;
    platform::World& _world;
    platform::IHapticsPlayer* _haptics;
    Saving::LevelSaver* _furthestSaver = nullptr;
    int _startLevel;
    LevelEnviroment::Level* _currentLevel = nullptr;
    int _currentLevelIndex = 0;
    std::unique_ptr<BattleSystem::Battle> _battle;
    std::shared_ptr<Teams::ITeam> _currentPlayerTeam;
    /// Kept with the battle, which holds its teams weakly.
    std::shared_ptr<Teams::ITeam> _currentEnemyTeam;
    bool _isBattleOver = false;
    bool _isStarted = false;

    std::vector<Subscription> _buttonSubscriptions;
    platform::SubscriptionToken _levelLoadedToken = 0;
    platform::SubscriptionToken _levelLoadStartedToken = 0;
    platform::SubscriptionToken _battleEndToken = 0;
    platform::SubscriptionToken _attackStartToken = 0;
    platform::SubscriptionToken _attackInputAppliedToken = 0;
    platform::SubscriptionToken _attackDoneToken = 0;
    platform::SubscriptionToken _phaseChangedToken = 0;
};

}  // namespace Core
