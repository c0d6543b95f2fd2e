#pragma once

#include <memory>
#include <vector>

#include "core/battle_system/battle_end_arguments.h"
#include "core/battle_system/battle_settings.h"
#include "core/battle_system/warriors_feeder.h"
#include "platform/base/event.h"
#include "platform/math/vec3.h"

namespace Core::BallSystem {
class IBall;
}
namespace Core::BallSystem::Launch {
class LauncherFactory;
}
namespace Core::Bastions {
class AttackTerms;
class IBastion;
}  // namespace Core::Bastions
namespace Core::CameraSystem {
class CameraController;
}
namespace Core::FX {
class FXPlayer;
}
namespace Core::Teams {
class BastionShootSlingshotResult;
class ITeam;
class TeamBallThrowResult;
}  // namespace Core::Teams

namespace Core::BattleSystem {

class IBattleDisplays;

/// One level's fight, in turns: the moving team throws, the points it collected run into its
/// bastion as warriors, it aims, its warriors attack the next team's bastion, and the turn
/// passes on. After every attack the battle ends when at most one bastion is still alive.
/// Every step runs inside a callback of a team, the feeder, an aiming input or a bastion.
class Battle {
public:
    using TeamList = std::vector<std::shared_ptr<Teams::ITeam>>;
    using ThrowResult = std::shared_ptr<Teams::TeamBallThrowResult>;

    /// The services must outlive the battle; the teams are shared with the controller.
    Battle(TeamList teams, BallSystem::Launch::LauncherFactory& launcherFactory,
           platform::Vec3 launcherPosition, const BattleSettings& settings,
           CameraSystem::CameraController& cameraController, const FX::FXPlayer& fxPlayer,
           std::shared_ptr<Teams::ITeam> playerTeam, IBattleDisplays& battleDisplays);
    ~Battle();
    // Pending callbacks of the teams, the feeder and the bastions point back at this object.
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    /// Raised once when the battle is decided.
    platform::Event<const BattleEndArguments&> End;
    /// The moving team's warriors are in place and its aiming begins (attacker, defender).
    platform::Event<Bastions::IBastion&, Bastions::IBastion&> AttackStart;
    /// The moving team has delivered its aim.
    platform::Event<> AttackInputApplied;
    /// The attacking bastion reports its attack done.
    platform::Event<> AttackDone;

    /// Gives each team a launcher at the level's marker, fills each bastion with its initial
    /// stickmen and makes the first move.
    void Start();
    /// Ends the battle's activity from any state: the feeder is marked destroyed and every
    /// team reset. Callbacks that still arrive for a stopped battle are ignored.
    void Stop();

    const TeamList& Teams() const { return _teams; }
    /// Zero-based index of the team that moves now.
    int CurrentTeamMove() const { return _currentTeamMove; }
    bool IsStopped() const { return _isStopped; }
    bool IsEnded() const { return _isEnded; }

private:
    int TeamsCount() const { return static_cast<int>(_teams.size()); }

    void MakeMove();
    void OnBallThrowStart(BallSystem::IBall& ball, const ThrowResult& throwResult);
    void OnCollectedPointsCountChanged(Teams::TeamBallThrowResult& throwResult, int count);
    void OnBallThrown(const ThrowResult& throwResult);
    void ApplyThrowResult(const ThrowResult& result);
    void OnThrowResultApplied(const ThrowResult& throwResult);
    void OnShootResult(const ThrowResult& throwResult, const std::shared_ptr<Teams::ITeam>& currentTeam,
                       const std::shared_ptr<Teams::ITeam>& teamToAttack,
                       const Teams::BastionShootSlingshotResult& result);
    Bastions::AttackTerms GetAttackTerms(
        const ThrowResult& throwResult, Teams::ITeam& teamToAttack,
        const Teams::BastionShootSlingshotResult& bastionShootSlingshotResult) const;
    void AttackBastion(const Bastions::AttackTerms& attackTerms);
    void OnBastionAttackStarted(Bastions::IBastion& bastion);
    void OnBastionAttackDone(Bastions::IBastion& bastion);
    void NextMoveTeam();
    bool TryEndBattle();
    Teams::ITeam& GetTeam(int index) const;
    int GetNextTeamIndex(int currentIndex) const;
    void AddInitialWarriorsToBastion(Teams::ITeam& team);
    static bool IsThrowResultExplosive(const ThrowResult& throwResult);

    /// Wraps a step so that it runs only while this battle exists and has not been stopped.
    template <typename F>
    auto Guarded(F step);

    const TeamList _teams;
    const BattleSettings _settings;
    BallSystem::Launch::LauncherFactory* _launcherFactory;
    platform::Vec3 _launcherPosition;
    CameraSystem::CameraController* _cameraController;
    const FX::FXPlayer* _fxPlayer;
    std::shared_ptr<Teams::ITeam> _playerTeam;
    IBattleDisplays* _battleDisplays;
    WarriorsFeeder _warriorsFeeder;
    int _currentTeamMove = 0;
    /// The throw result whose collecting updates play effects; none outside a throw.
    ThrowResult _collectingResult;
    platform::SubscriptionToken _pointsCollectedToken = 0;
    bool _isStopped = false;
    bool _isEnded = false;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace Core::BattleSystem
