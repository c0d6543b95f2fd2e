#include "core/battle_system/battle.h"

#include <string>
#include <utility>

#include "core/ball_system/i_ball.h"
#include "core/ball_system/i_ball_factory.h"
#include "core/ball_system/launch/i_launcher.h"
#include "core/ball_system/launch/launcher_factory.h"
#include "core/bastions/attack_terms.h"
#include "core/bastions/attack_trajectory.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/bastions/warriors/i_warrior_self_feeder.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/battle_system/i_arrow_type_display.h"
#include "core/battle_system/i_bastion_warriors_display.h"
#include "core/battle_system/i_battle_displays.h"
#include "core/battle_system/i_point_collecting_effect.h"
#include "core/camera_system/camera_controller.h"
#include "core/points/point_bomb_object.h"
#include "core/points/point_object.h"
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

template <typename F>
auto Battle::Guarded(F step) {
    return [this, alive = std::weak_ptr<const bool>(_alive), step = std::move(step)](auto&&... args) {
        // A team, input or bastion may still answer a battle that has been stopped or is gone.
        if (alive.expired() || _isStopped) return;
        step(std::forward<decltype(args)>(args)...);
    };
}

Battle::Battle(TeamList teams, BallSystem::Launch::LauncherFactory& launcherFactory,
               platform::Vec3 launcherPosition, const BattleSettings& settings,
               CameraSystem::CameraController& cameraController, const FX::FXPlayer& fxPlayer,
               std::shared_ptr<Teams::ITeam> playerTeam, IBattleDisplays& battleDisplays)
    : _teams(std::move(teams)),
      _settings(settings),
      _launcherFactory(&launcherFactory),
      _launcherPosition(launcherPosition),
      _cameraController(&cameraController),
      _fxPlayer(&fxPlayer),
      _playerTeam(std::move(playerTeam)),
      _battleDisplays(&battleDisplays),
      _warriorsFeeder(fxPlayer, settings.UnitsSpawnPosition()) {}

Battle::~Battle() {
    if (_collectingResult != nullptr)
        _collectingResult->PointsCollectedUpdated.Unsubscribe(_pointsCollectedToken);
}

void Battle::Start() {
    _currentTeamMove = 0;
    for (const auto& team : _teams) {
        team->SetLauncher(_launcherFactory->Create(_launcherPosition, team->LauncherInput()));
        AddInitialWarriorsToBastion(*team);
    }
    std::vector<Teams::ITeam*> teams;
    for (const auto& team : _teams) teams.push_back(team.get());
    _battleDisplays->BastionWarriorsDisplay().OnBattleStart(teams);
    _battleDisplays->ArrowTypeDisplay().Hide();
    MakeMove();
}

void Battle::Stop() {
    // A second stop would reset teams whose objects the first one already destroyed.
    if (_isStopped) return;
    _isStopped = true;
    _warriorsFeeder.DestroySelf();
    if (_collectingResult != nullptr) {
        _collectingResult->PointsCollectedUpdated.Unsubscribe(_pointsCollectedToken);
        _collectingResult = nullptr;
    }
    for (const auto& team : _teams) team->ResetSelf();
}

void Battle::AddInitialWarriorsToBastion(Teams::ITeam& team) {
    for (int i = 0; i < team.Bastion().InitialWarriorsCount(); ++i) {
        Bastions::IBastion& bastion = team.Bastion();
        Bastions::Warriors::IWarrior& warrior =
            team.WarriorsFactory().Create(Bastions::WarriorType::Stickman, *_fxPlayer, bastion);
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
    Teams::ITeam& team = GetTeam(_currentTeamMove);
    BallSystem::IBall& ball = team.BallFactory().Create();
    team.ThrowBall(ball, Guarded([this](BallSystem::IBall& thrown, const ThrowResult& result) {
                       OnBallThrowStart(thrown, result);
                   }),
                   Guarded([this](const ThrowResult& result) { OnBallThrown(result); }));
    platform::Log::Info("Team: " + NameOf(team) + " making move.");
    BallSystem::Launch::ILauncher* launcher = team.Launcher();
    if (launcher == nullptr) throw platform::NullReferenceError();
    _cameraController->OnLauncherActive(*launcher);
}

void Battle::OnBallThrowStart(BallSystem::IBall& ball, const ThrowResult& throwResult) {
    _collectingResult = throwResult;
    _pointsCollectedToken = throwResult->PointsCollectedUpdated.Subscribe(
        Guarded([this](Teams::TeamBallThrowResult& result, int count) {
            OnCollectedPointsCountChanged(result, count);
        }));
    _cameraController->OnBallAppears(ball);
}

void Battle::OnCollectedPointsCountChanged(Teams::TeamBallThrowResult& throwResult, int) {
    const auto& points = throwResult.CollectedPoints();
    if (points.empty()) return;
    Points::PointObject* last = points.back().Get();
    // A point that has gone with its level scene has nothing left to fly from.
    if (last == nullptr) return;
    _battleDisplays->PointCollectingEffect().PlayCollecting(*last, GetTeam(_currentTeamMove));
}

void Battle::OnBallThrown(const ThrowResult& throwResult) {
    Teams::ITeam* thrower = throwResult->Team.Get();
    platform::Log::Info(
        "Ball thrown by team: " + (thrower != nullptr ? NameOf(*thrower) : std::string()) +
        ". With result: \n Points Collected: " + std::to_string(throwResult->CollectedPointsCount()));
    throwResult->PointsCollectedUpdated.Unsubscribe(_pointsCollectedToken);
    _pointsCollectedToken = 0;
    _collectingResult = nullptr;
    ApplyThrowResult(throwResult);
}

void Battle::ApplyThrowResult(const ThrowResult& result) {
    if (result->CollectedPointsCount() != 0) {
        _cameraController->OnBastionWatch(GetTeam(_currentTeamMove).Bastion());
        Teams::ITeam* thrower = result->Team.Get();
        platform::Log::Info("Watching bastion of team: " +
                            (thrower != nullptr ? NameOf(*thrower) : std::string()));
    }
    _warriorsFeeder.Feed(result, Guarded([this](const ThrowResult& fed) { OnThrowResultApplied(fed); }));
}

void Battle::OnThrowResultApplied(const ThrowResult& throwResult) {
    const std::shared_ptr<Teams::ITeam> currentTeam = _teams[static_cast<std::size_t>(_currentTeamMove)];
    const std::shared_ptr<Teams::ITeam> teamToAttack =
        _teams[static_cast<std::size_t>(GetNextTeamIndex(_currentTeamMove))];
    _cameraController->OnShoot();
    _battleDisplays->ArrowTypeDisplay().Show(IsThrowResultExplosive(throwResult));
    if (!AttackStart.Empty()) AttackStart.Raise(currentTeam->Bastion(), teamToAttack->Bastion());
    currentTeam->BastionShootSlingshotInput().Enable(
        Guarded(
            [this, throwResult, currentTeam, teamToAttack](const Teams::BastionShootSlingshotResult& result) {
                OnShootResult(throwResult, currentTeam, teamToAttack, result);
            }),
        currentTeam->Bastion(), teamToAttack->Bastion());
}

void Battle::OnShootResult(const ThrowResult& throwResult, const std::shared_ptr<Teams::ITeam>& currentTeam,
                           const std::shared_ptr<Teams::ITeam>& teamToAttack,
                           const Teams::BastionShootSlingshotResult& result) {
    if (!AttackInputApplied.Empty()) AttackInputApplied.Raise();
    AttackBastion(GetAttackTerms(throwResult, *teamToAttack, result));
    // The attack may already have passed the turn on; the input of this team is done either way.
    currentTeam->BastionShootSlingshotInput().Disable();
}

Bastions::AttackTerms Battle::GetAttackTerms(
    const ThrowResult& throwResult, Teams::ITeam& teamToAttack,
    const Teams::BastionShootSlingshotResult& bastionShootSlingshotResult) const {
    return Bastions::AttackTerms(Bastions::AttackTrajectory(bastionShootSlingshotResult.Direction(),
                                                            bastionShootSlingshotResult.Power()),
                                 &teamToAttack.Bastion(), IsThrowResultExplosive(throwResult));
}

void Battle::AttackBastion(const Bastions::AttackTerms& attackTerms) {
    platform::Log::Info("Throw result applied");
    Teams::ITeam& team = GetTeam(_currentTeamMove);
    Teams::ITeam& defender = GetTeam(GetNextTeamIndex(_currentTeamMove));
    const std::size_t warriors = team.Bastion().Warriors().size();
    if (warriors == 0) {
        platform::Log::Info("Team: [" + NameOf(team) +
                            "] doesn't have enough (at least 1) Warriors to attack. Current team Warriors: " +
                            std::to_string(warriors));
        NextMoveTeam();
        return;
    }
    _battleDisplays->ArrowTypeDisplay().Hide();
    _cameraController->OnBastionWatch(team.Bastion());
    platform::Log::Info("Watching bastion of team: " + NameOf(team));
    team.Bastion().Attack(defender.Bastion(), attackTerms,
                          Guarded([this](Bastions::IBastion& bastion) { OnBastionAttackStarted(bastion); }),
                          Guarded([this](Bastions::IBastion& bastion) { OnBastionAttackDone(bastion); }));
    platform::Log::Info("Team: [" + NameOf(team) + "] attacking Team: [" + NameOf(defender) +
                        "]. With terms: " + attackTerms.ToString());
}

void Battle::OnBastionAttackStarted(Bastions::IBastion& bastion) {
    _cameraController->OnAttackStart(bastion);
}

void Battle::OnBastionAttackDone(Bastions::IBastion&) {
    if (!AttackDone.Empty()) AttackDone.Raise();
    NextMoveTeam();
}

void Battle::NextMoveTeam() {
    _currentTeamMove = GetNextTeamIndex(_currentTeamMove);
    if (!TryEndBattle()) MakeMove();
}

bool Battle::TryEndBattle() {
    std::shared_ptr<Teams::ITeam> alive;
    int aliveCount = 0;
    for (const auto& team : _teams) {
        if (!team->Bastion().IsAlive()) continue;
        ++aliveCount;
        alive = team;
    }
    if (aliveCount >= 2) return false;
    // When no bastion stands, a mutual destruction counts as the player's win.
    const BattleEndArguments arguments(aliveCount == 1 ? alive : _playerTeam);
    _isEnded = true;
    platform::Log::Info("Battle Done with BattleEndArguments: " + arguments.ToString());
    if (!End.Empty()) End.Raise(arguments);
    _cameraController->OnBattleDone();
    return true;
}

Teams::ITeam& Battle::GetTeam(int index) const {
    return *_teams[static_cast<std::size_t>(index)];
}

int Battle::GetNextTeamIndex(int currentIndex) const {
    const int next = currentIndex + 1;
    return next < TeamsCount() ? next : 0;
}

bool Battle::IsThrowResultExplosive(const ThrowResult& throwResult) {
    for (const auto& point : throwResult->CollectedPoints()) {
        if (dynamic_cast<const Points::PointBombObject*>(point.Get()) != nullptr) return true;
    }
    return false;
}

}  // namespace Core::BattleSystem
