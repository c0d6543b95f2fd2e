#pragma once

#include <cstdint>
#include <memory>

#include "core/fx/fx_player.h"
#include "core/teams/enemy/enemy_team_settings.h"
#include "core/teams/team_prefab.h"
#include "platform/base/ref.h"

namespace platform {
class IHapticsPlayer;
class World;
}  // namespace platform
namespace Core::BallSystem::Launch {
class ILauncherInput;
}
namespace Core::Bastions {
class IBastion;
}
namespace Core::Teams::Enemy {
class EnemyTeamLauncherInput;
}

namespace Core::Teams {

class ITeam;
class IBastionShootSlingshotInput;

/// Makes both teams of a battle. One exists per run; its team assets live as long as it does,
/// so each team's ball factory stays initialised for every later battle.
class TeamFactory {
public:
    TeamFactory(platform::World& world, std::shared_ptr<TeamPrefab> playerTeam,
                platform::Ref<BallSystem::Launch::ILauncherInput> playerLauncherInput,
                platform::Ref<IBastionShootSlingshotInput> playerBastionShootSlingshotInput,
                std::shared_ptr<TeamPrefab> enemyTeam, Enemy::EnemyTeamSettings enemyTeamSettings,
                FX::FXPlayer fxPlayer);

    /// The player's team over the player's asset, driven by the game screen's inputs.
    std::shared_ptr<ITeam> CreatePlayerTeam(Bastions::IBastion& bastion);
    /// The enemy's team: a component on a new scene object of its own. The handle does not own
    /// it; the team's `ResetSelf` destroys its object, after which the handle must be dropped.
    std::shared_ptr<ITeam> CreateEnemyTeam(Bastions::IBastion& bastion);
    /// The same with the settings of one level in place of the factory's own.
    std::shared_ptr<ITeam> CreateEnemyTeam(Bastions::IBastion& bastion,
                                           const Enemy::EnemyTeamSettings& settings);
    /// The enemy's drag input, always over a field 10 units wide.
    std::shared_ptr<Enemy::EnemyTeamLauncherInput> CreateEnemyTeamLauncherInput();
    /// The enemy's shot aiming with its construction defaults but for the spread of the
    /// factory's settings; the bastion is not consulted.
    std::shared_ptr<IBastionShootSlingshotInput> CreateEnemyBastionShootSlinshotInput(
        Bastions::IBastion& bastion);

    /// Where the balls of both teams play their hit vibration (the device's haptics); none by
    /// default. Must outlive the factory.
    void SetHapticsPlayer(platform::IHapticsPlayer* hapticsPlayer) { _hapticsPlayer = hapticsPlayer; }

    /// The enemy's settings authored with the factory.
    const Enemy::EnemyTeamSettings& EnemyTeamSettings() const { return _enemyTeamSettings; }

    TeamPrefab& PlayerTeamPrefab() const { return *_playerTeamPrefab; }
    TeamPrefab& EnemyTeamPrefab() const { return *_enemyTeamPrefab; }

private:
    std::uint64_t NextSeed();

    platform::World& _world;
    std::shared_ptr<TeamPrefab> _playerTeamPrefab;
    platform::Ref<BallSystem::Launch::ILauncherInput> _playerLauncherInput;
    platform::Ref<IBastionShootSlingshotInput> _playerBastionShootSlingshotInput;
    std::shared_ptr<TeamPrefab> _enemyTeamPrefab;
    Enemy::EnemyTeamSettings _enemyTeamSettings;
    FX::FXPlayer _fxPlayer;
    platform::IHapticsPlayer* _hapticsPlayer = nullptr;
};

}  // namespace Core::Teams
