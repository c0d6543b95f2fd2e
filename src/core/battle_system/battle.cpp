/*
 * Drives a turn-based fight as a chain of callbacks, where each step hands the next one to whoever
 * will finish the work. A turn runs from the throw through feeding, aiming and the volley; then
 * the team index advances, and either a winner is announced or the chain starts again. The throw
 * result travels along as a shared pointer, first to feed warriors and later to decide whether the
 * shot is explosive. `Start` must come first, since it supplies the launchers that `MakeMove`
 * insists on.
 */
#include "core/battle_system/battle.h"

#include <memory>
#include <string>

#include "core/ball_system/i_ball.h"
#include "core/ball_system/i_ball_factory.h"
#include "core/ball_system/launch/i_launcher.h"
#include "core/ball_system/launch/launcher_factory.h"
#include "core/bastions/attack_trajectory.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warrior_type.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/bastions/warriors/i_warrior_self_feeder.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/battle_system/i_arrow_type_display.h"
#include "core/battle_system/i_bastion_warriors_display.h"
#include "core/battle_system/i_battle_displays.h"
#include "core/battle_system/i_point_collecting_effect.h"
#include "core/camera_system/camera_controller.h"
#include "core/points/point_bomb_object.h"
#include "core/points/points_manager.h"
#include "core/teams/bastion_shoot_slingshot_result.h"
#include "core/teams/i_bastion_shoot_slingshot_input.h"
#include "core/teams/i_team.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/teams/team_data.h"
#include "platform/base/log.h"

namespace Core::BattleSystem {

namespace {

const std::string& NameOf(const Teams::ITeam& team) {
    return team.TeamData().DisplayName();
}

}  // namespace

Battle::Battle(const std::vector<Teams::ITeam*>& teams, BallSystem::Launch::LauncherFactory& launcherFactory,
               platform::Vec3 launcherPosition, const BattleSettings& settings,
               CameraSystem::CameraController& cameraController, const FX::FXPlayer& fxPlayer,
               Teams::ITeam& playerTeam, IBattleDisplays& battleDisplays)
    : _settings(settings),
      _launcherFactory(launcherFactory),
      _launcherPosition(launcherPosition),
      _cameraController(&cameraController),
      _fxPlayer(fxPlayer),
      _playerTeam(&playerTeam),
      _battleDisplays(battleDisplays),
      _warriorsFeeder(fxPlayer, settings.UnitsSpawnPosition(), settings.UnitsFeedInterval(),
                      settings.UnitsFeedSpan()) {
    for (Teams::ITeam* team : teams) _teams.emplace_back(team);
}

void Battle::Start() {
    _currentTeamMove = 0;
    std::vector<Teams::ITeam*> teams;
    for (int i = 0; i < TeamsCount(); ++i) {
        Teams::ITeam& team = GetTeam(i);
        team.SetLauncher(_launcherFactory.Create(_launcherPosition, team.LauncherInput()));
        AddInitialWarriorsToBastion(team);
        teams.push_back(&team);
    }
    _battleDisplays.BastionWarriorsDisplay().OnBattleStart(teams);
    _battleDisplays.ArrowTypeDisplay().Hide();
    MakeMove();
}

Battle::~Battle() {
    // The throw result is shared and can live longer than the battle, while its subscription holds
    // a bare `this`, so it has to be cut here when `Stop` was not called.
    StopWatchingResult();
}

void Battle::Stop() {
    if (_phase == BattlePhase::Stopped) return;
    // The aiming input outlives the battle (the player's sits on the game screen): left
    // enabled, it would take the next level's presses and aim from a bastion that is gone.
    if (_phase == BattlePhase::Aim) {
        // This has to come before the phase changes, as the Aim phase is what tells that an input
        // is enabled. A team that is already gone is skipped.
        if (Teams::ITeam* aiming = _teams.at(static_cast<std::size_t>(_currentTeamMove)).Get())
            aiming->BastionShootSlingshotInput().Disable();
    }
    SetPhase(BattlePhase::Stopped);
    _warriorsFeeder.DestroySelf();
    // What a team, a bastion or the aiming input still calls back after this is ignored, and a
    // throw record that outlives the battle no longer reaches it.
    _alive.reset();
    StopWatchingResult();
    // Teams are reset last, when the guarded steps are already dead: a callback fired from within
    // `ResetSelf` can no longer start another step.
    for (const platform::Ref<Teams::ITeam>& team : _teams) {
        if (Teams::ITeam* alive = team.Get()) alive->ResetSelf();
    }
}

// Stops at the initial count or when the slots run out. The slot check needs a warrior's type, so
// the warrior is made first: with a count of 5 and 3 free slots, one taken by each warrior, three
// stay, the fourth is made and destroyed, and the fifth is not made.
void Battle::AddInitialWarriorsToBastion(Teams::ITeam& team) {
    for (int i = 0; i < team.Bastion().InitialWarriorsCount(); ++i) {
        Bastions::IBastion& bastion = team.Bastion();
        Bastions::Warriors::IWarrior& warrior =
            team.WarriorsFactory().Create(Bastions::WarriorType::Stickman, _fxPlayer, bastion);
        if (!bastion.HasFreeSpawnpoints(warrior.WarriorType())) {
            warrior.DestroySelf();
            return;
        }
        Bastions::BastionUnitSpawnpoint& spawnpoint = bastion.GetFreeSpawnpoint(warrior.WarriorType());
        warrior.SelfFeeder().ForceFeed(spawnpoint.Position());
        bastion.AddWarrior(warrior);
    }
}

void Battle::MakeMove() {
    SetPhase(BattlePhase::Throw);
    // Before the ball exists: the throw starts on the field as the team sees it.
    if (const std::shared_ptr<Points::PointsManager> field = _pointsManager.lock())
        field->RefreshIfDepleted();
    Teams::ITeam& team = GetTeam(_currentTeamMove);
    BallSystem::IBall& ball = team.BallFactory().Create();
    // The first callback starts watching the throw's result, the second ends the watch and moves
    // the turn on, so the battle stays in the Throw phase until the team reports the end of its
    // throw.
    team.ThrowBall(ball, Guarded([this](BallSystem::IBall& thrown, const ThrowResult& result) {
                       OnBallThrowStart(thrown, result);
                   }),
                   Guarded([this](const ThrowResult& result) { OnBallThrown(result); }));
    platform::Log::Info("Team: " + NameOf(team) + " making move.");
    BallSystem::Launch::ILauncher* launcher = team.Launcher();
    if (launcher == nullptr) throw platform::NullReferenceError();
    Cameras().OnLauncherActive(*launcher);
}

void Battle::OnBallThrowStart(BallSystem::IBall& ball, const ThrowResult& throwResult) {
    _watchedResult = throwResult;
    _collectingSubscription =
        throwResult->PointsCollectedUpdated.Subscribe([this](Teams::TeamBallThrowResult& result, int count) {
            OnCollectedPointsCountChanged(result, count);
        });
    Cameras().OnBallAppears(ball);
}

void Battle::OnCollectedPointsCountChanged(Teams::TeamBallThrowResult& throwResult, int /*count*/) {
    // The count is not used: the effect flies from the last point in the list, so with 4 points
    // collected it is the fourth.
    const auto& points = throwResult.CollectedPoints();
    if (points.empty()) return;
    Points::PointObject* last = points.back().Get();
    // A point unloaded with its level has nothing left to fly from.
    if (last == nullptr) return;
    _battleDisplays.PointCollectingEffect().PlayCollecting(*last, GetTeam(_currentTeamMove));
}

void Battle::OnBallThrown(const ThrowResult& throwResult) {
    const Teams::ITeam* thrower = throwResult->Team.Get();
    platform::Log::Info(
        "Ball thrown by team: " + (thrower ? NameOf(*thrower) : std::string()) +
        ". With result: \n Points Collected: " + std::to_string(throwResult->CollectedPointsCount()));
    StopWatchingResult();
    ApplyThrowResult(throwResult);
}

void Battle::ApplyThrowResult(const ThrowResult& result) {
    // A throw without points leaves the camera where it is but still goes through the feeder, so a
    // team that scored nothing can yet aim with the warriors it already has.
    if (result->CollectedPointsCount() != 0) {
        Cameras().OnBastionWatch(GetTeam(_currentTeamMove).Bastion());
        const Teams::ITeam* thrower = result->Team.Get();
        platform::Log::Info("Watching bastion of team: " + (thrower ? NameOf(*thrower) : std::string()));
    }
    // Set before the call, so that a feeder finishing inside `Feed` would leave the phase at Aim
    // instead of having it put back to Feed.
    SetPhase(BattlePhase::Feed);
    _warriorsFeeder.Feed(result, Guarded([this](const ThrowResult& fed) { OnThrowResultApplied(fed); }));
}

void Battle::OnThrowResultApplied(const ThrowResult& throwResult) {
    Teams::ITeam& currentTeam = GetTeam(_currentTeamMove);
    Teams::ITeam& teamToAttack = GetTeam(GetNextTeamIndex(_currentTeamMove));
    Cameras().OnShoot();
    _battleDisplays.ArrowTypeDisplay().Show(IsThrowResultExplosive(*throwResult));
    // The phase is Aim before listeners hear `AttackStart` and before the input is enabled, so
    // `Stop` can tell from it that the input needs disabling.
    SetPhase(BattlePhase::Aim);
    AttackStart.Raise(currentTeam.Bastion(), teamToAttack.Bastion());
    // The teams outlive every step of their battle, and a turn that has passed on by the time
    // the shot arrives must still disable the input of the team that aimed.
    platform::Ref<Teams::ITeam> shooter(&currentTeam);
    platform::Ref<Teams::ITeam> defender(&teamToAttack);
    currentTeam.BastionShootSlingshotInput().Enable(
        Guarded([this, throwResult, shooter, defender](const Teams::BastionShootSlingshotResult& result) {
            AttackInputApplied.Raise();
            AttackBastion(GetAttackTerms(throwResult, defender.Value(), result));
            if (Teams::ITeam* team = shooter.Get()) team->BastionShootSlingshotInput().Disable();
        }),
        currentTeam.Bastion(), teamToAttack.Bastion());
}

bool Battle::IsThrowResultExplosive(const Teams::TeamBallThrowResult& throwResult) {
    for (const platform::Ref<Points::PointObject>& point : throwResult.CollectedPoints()) {
        // A point that no longer exists gives nullptr, and casting nullptr yields nullptr, so it
        // does not count as a bomb. One bomb among ten points is enough to make the shot
        // explosive.
        if (dynamic_cast<const Points::PointBombObject*>(point.Get()) != nullptr) return true;
    }
    return false;
}

Bastions::AttackTerms Battle::GetAttackTerms(const ThrowResult& throwResult, Teams::ITeam& teamToAttack,
                                             const Teams::BastionShootSlingshotResult& shootResult) const {
    return Bastions::AttackTerms(Bastions::AttackTrajectory(shootResult.Direction(), shootResult.Power()),
                                 &teamToAttack.Bastion(), IsThrowResultExplosive(*throwResult));
}

void Battle::AttackBastion(const Bastions::AttackTerms& attackTerms) {
    platform::Log::Info("Throw result applied");
    Teams::ITeam& team = GetTeam(_currentTeamMove);
    Teams::ITeam& defender = GetTeam(GetNextTeamIndex(_currentTeamMove));
    const auto warriorsCount = team.Bastion().Warriors().size();
    // Without warriors there is no volley to report back, so the turn is passed on directly and
    // `AttackDone` is not raised for it.
    if (warriorsCount == 0) {
        platform::Log::Info("Team: [" + NameOf(team) +
                            "] doesn't have enough (at least 1) Warriors to attack. Current team Warriors: " +
                            std::to_string(warriorsCount));
        NextMoveTeam();
        return;
    }
    _battleDisplays.ArrowTypeDisplay().Hide();
    Cameras().OnBastionWatch(team.Bastion());
    platform::Log::Info("Watching bastion of team: " + NameOf(team));
    SetPhase(BattlePhase::Volley);
    team.Bastion().Attack(defender.Bastion(), attackTerms,
                          Guarded([this](Bastions::IBastion& bastion) { OnBastionAttackStarted(bastion); }),
                          Guarded([this](Bastions::IBastion& bastion) { OnBastionAttackDone(bastion); }));
    platform::Log::Info("Team: [" + NameOf(team) + "] attacking Team: [" + NameOf(defender) +
                        "]. With terms: " + attackTerms.ToString());
}

void Battle::OnBastionAttackStarted(Bastions::IBastion& bastion) {
    Cameras().OnAttackStart(bastion);
}

void Battle::OnBastionAttackDone(Bastions::IBastion& /*bastion*/) {
    // Set ahead of `AttackDone` so that its listeners already see BetweenMoves. The same call in
    // `NextMoveTeam` then changes nothing, but it is needed when a turn passes on without an
    // attack.
    SetPhase(BattlePhase::BetweenMoves);
    AttackDone.Raise();
    NextMoveTeam();
}

void Battle::NextMoveTeam() {
    SetPhase(BattlePhase::BetweenMoves);
    // The index advances before the check, which counts standing bastions and so does not depend
    // on whose turn it is. During `End` the current team is therefore the one after the last to
    // move.
    _currentTeamMove = GetNextTeamIndex(_currentTeamMove);
    if (!TryEndBattle()) MakeMove();
}

// Goes through the whole list, because `winner` is overwritten by each standing bastion and means
// something only when the count is 1. With three teams, two standing play on and one standing
// wins.
bool Battle::TryEndBattle() {
    Teams::ITeam* winner = nullptr;
    int alive = 0;
    for (int i = 0; i < TeamsCount(); ++i) {
        if (!GetTeam(i).Bastion().IsAlive()) continue;
        ++alive;
        winner = &GetTeam(i);
    }
    if (alive >= 2) return false;
    // Both bastions down together counts as the player's win.
    if (alive == 0) winner = &_playerTeam.Value();
    const BattleEndArguments arguments(*winner);
    platform::Log::Info("Battle Done with BattleEndArguments: " + arguments.ToString());
    SetPhase(BattlePhase::Done);
    // Listeners find the phase at Done. They must not destroy the battle from here, since the
    // camera is still reached through it afterwards.
    End.Raise(arguments);
    Cameras().OnBattleDone();
    return true;
}

Teams::ITeam& Battle::GetTeam(int index) const {
    return _teams.at(static_cast<std::size_t>(index)).Value();
}

// Wraps at the end: with two teams, 0 gives 1 and 1 gives 0. The same step picks the defender, so
// the team attacked is also the next to move.
int Battle::GetNextTeamIndex(int currentIndex) const {
    const int next = currentIndex + 1;
    return next < TeamsCount() ? next : 0;
}

// Can be called repeatedly: after the first call both members are empty and nothing is left to
// unsubscribe.
void Battle::StopWatchingResult() {
    if (_collectingSubscription && _watchedResult) {
        _watchedResult->PointsCollectedUpdated.Unsubscribe(*_collectingSubscription);
    }
    _collectingSubscription.reset();
    _watchedResult.reset();
}

// The field is written before the event, so a listener asking `Phase()` gets the new value.
// Setting the current phase again raises nothing.
void Battle::SetPhase(BattlePhase phase) {
    if (phase == _phase) return;
    _phase = phase;
    PhaseChanged.Raise(phase);
}

CameraSystem::CameraController& Battle::Cameras() const {
    return _cameraController.Value();
}

}  // namespace Core::BattleSystem
