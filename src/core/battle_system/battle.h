#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/bastions/attack_terms.h"
#include "core/battle_system/battle_end_arguments.h"
#include "core/battle_system/battle_phase.h"
#include "core/battle_system/battle_settings.h"
#include "core/battle_system/warriors_feeder.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/math/vec3.h"

namespace Core::BallSystem {
class IBall;
}
namespace Core::BallSystem::Launch {
class LauncherFactory;
}
namespace Core::Bastions {
class IBastion;
}
namespace Core::CameraSystem {
class CameraController;
}
namespace Core::FX {
class FXPlayer;
}
namespace Core::Points {
class PointsManager;
}
namespace Core::Teams {
class BastionShootSlingshotResult;
class ITeam;
class TeamBallThrowResult;
}  // namespace Core::Teams

namespace Core::BattleSystem {

class IBattleDisplays;

/// One level's fight, in moves: the moving team throws, its points become warriors in its
/// bastion, it aims, its bastion attacks the next team's, and the next team moves, until at
/// most one bastion stands. It never waits: each step runs inside a callback of a team, the
/// feeder, the aiming input or the bastion.
class Battle {
public:
    using ThrowResult = std::shared_ptr<Teams::TeamBallThrowResult>;

    /// The teams move in the order given. Teams and the camera controller are held weakly; the
    /// launcher factory, the effect player and the game screen's displays outlive the battle.
    Battle(const std::vector<Teams::ITeam*>& teams, BallSystem::Launch::LauncherFactory& launcherFactory,
           platform::Vec3 launcherPosition, const BattleSettings& settings,
           CameraSystem::CameraController& cameraController, const FX::FXPlayer& fxPlayer,
           Teams::ITeam& playerTeam, IBattleDisplays& battleDisplays);
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    /// Raised once, when the battle is decided.
    platform::Event<const BattleEndArguments&> End;
    /// The moving team's warriors are in place and its aiming begins (attacker, defender).
    platform::Event<Bastions::IBastion&, Bastions::IBastion&> AttackStart;
    /// The moving team has delivered its aim.
    platform::Event<> AttackInputApplied;
    /// The attacking bastion reports its attack done.
    platform::Event<> AttackDone;
    /// Raised with the new phase each time the phase changes.
    platform::Event<BattlePhase> PhaseChanged;

    /// Gives every team its launcher and initial warriors and makes the first move.
    void Start();
    /// Ends the battle's activity in any state: the feeder ignores what is still walking in
    /// and every team is reset. A stopped battle is not started again.
    void Stop();

    /// The level's field: every move starts by refreshing it when the throws have left too
    /// few points on it (`PointsManager::RefreshIfDepleted`). Held weakly; none by default.
    void SetPointsManager(std::weak_ptr<Points::PointsManager> pointsManager) {
        _pointsManager = std::move(pointsManager);
    }

    /// Zero-based index of the team that moves now.
    int CurrentTeamMove() const { return _currentTeamMove; }
    /// Where the current move stands.
    BattlePhase Phase() const { return _phase; }

private:
    int TeamsCount() const { return static_cast<int>(_teams.size()); }

    void MakeMove();
    void OnBallThrowStart(BallSystem::IBall& ball, const ThrowResult& throwResult);
    void OnCollectedPointsCountChanged(Teams::TeamBallThrowResult& throwResult, int count);
    void OnBallThrown(const ThrowResult& throwResult);
    void ApplyThrowResult(const ThrowResult& result);
    void OnThrowResultApplied(const ThrowResult& throwResult);
    Bastions::AttackTerms GetAttackTerms(const ThrowResult& throwResult, Teams::ITeam& teamToAttack,
                                         const Teams::BastionShootSlingshotResult& shootResult) const;
    void AttackBastion(const Bastions::AttackTerms& attackTerms);
    void OnBastionAttackStarted(Bastions::IBastion& bastion);
    void OnBastionAttackDone(Bastions::IBastion& bastion);
    void NextMoveTeam();
    bool TryEndBattle();
    Teams::ITeam& GetTeam(int index) const;
    int GetNextTeamIndex(int currentIndex) const;
    void AddInitialWarriorsToBastion(Teams::ITeam& team);
    static bool IsThrowResultExplosive(const Teams::TeamBallThrowResult& throwResult);

    CameraSystem::CameraController& Cameras() const;
    void StopWatchingResult();
    void SetPhase(BattlePhase phase);

    /// Wraps a step handed to a team, the feeder, the aiming input or a bastion, so that it does
    /// nothing once the battle is stopped or gone.
    template <typename Step>
    auto Guarded(Step step) {
        return [alive = std::weak_ptr<int>(_alive), step](auto&&... args) {
            if (alive.expired()) return;
            step(std::forward<decltype(args)>(args)...);
        };
    }

    std::vector<platform::Ref<Teams::ITeam>> _teams;
    BattleSettings _settings;
    BallSystem::Launch::LauncherFactory& _launcherFactory;
    platform::Vec3 _launcherPosition;
    platform::Ref<CameraSystem::CameraController> _cameraController;
    const FX::FXPlayer& _fxPlayer;
    platform::Ref<Teams::ITeam> _playerTeam;
    IBattleDisplays& _battleDisplays;
    WarriorsFeeder _warriorsFeeder;
    std::weak_ptr<Points::PointsManager> _pointsManager;
    int _currentTeamMove = 0;
    BattlePhase _phase = BattlePhase::NotStarted;
    /// The record whose updates play the collecting effect, and the subscription to it.
    ThrowResult _watchedResult;
    std::optional<platform::SubscriptionToken> _collectingSubscription;
    /// Lives from construction to `Stop`; the steps handed out hold it weakly.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Core::BattleSystem
