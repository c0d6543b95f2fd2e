#pragma once

#include <functional>
#include <memory>

#include "core/fx/fx_player.h"
#include "core/teams/enemy/enemy_team_settings.h"
#include "core/teams/team_factory.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"

namespace Core::Teams {

/// Authored with the composition root: the two team assets and the enemy's settings.
class TeamFactoryInstaller {
public:
    /// Loads the warriors factory a `TeamData` names (its `WarriorsFactoryAsset()`).
    using WarriorsFactoryLoader =
        std::function<std::shared_ptr<Bastions::Warriors::IWarriorsFactory>(const platform::AssetRef&)>;

    static void Reflect(platform::TypeBuilder<TeamFactoryInstaller>& type);

    /// Loads both team assets through the world's content loader (a broken one fails with its
    /// file and JSON pointer), gives each `TeamData` its warriors factory through
    /// `loadWarriorsFactory` when one is given, and builds the factory.
    TeamFactory Create(platform::World& world,
                       platform::Ref<BallSystem::Launch::ILauncherInput> playerLauncherInput,
                       platform::Ref<IBastionShootSlingshotInput> playerBastionShootSlingshotInput,
                       const FX::FXPlayer& fxPlayer,
                       const WarriorsFactoryLoader& loadWarriorsFactory = {}) const;

    const platform::AssetRef& PlayerTeamPrefab() const { return _playerTeamPrefab; }
    const platform::AssetRef& EnemyTeamPrefab() const { return _enemyTeamPrefab; }
    const Enemy::EnemyTeamSettings& EnemyTeamSettings() const { return _enemyTeamSettings; }

private:
    platform::AssetRef _playerTeamPrefab;
    platform::AssetRef _enemyTeamPrefab;
    Enemy::EnemyTeamSettings _enemyTeamSettings;
};

}  // namespace Core::Teams
