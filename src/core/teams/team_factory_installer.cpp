/*
 * Turns the authored pair of team assets into a ready `TeamFactory`. `Create` runs each asset
 * reference through `LoadTeamPrefab`, which copies the loaded record and fills in its warriors
 * factory, then moves both copies into the new factory with the enemy's settings.
 */
#include "core/teams/team_factory_installer.h"

#include <utility>

#include "platform/content/content_loader.h"
#include "platform/content/field_rules.h"
#include "platform/scene/world.h"

SIEGEBALL_RECORD(Core::Teams::TeamFactoryInstaller, "TeamFactoryInstaller")

namespace Core::Teams {
namespace {

std::shared_ptr<TeamPrefab> LoadTeamPrefab(
    platform::World& world, const platform::AssetRef& ref,
    const TeamFactoryInstaller::WarriorsFactoryLoader& loadWarriorsFactory) {
    // The loader's records are shared and read-only; the factory needs its own copy, whose ball
    // factory it initialises and keeps for the run.
    auto prefab =
        std::make_shared<TeamPrefab>(*world.Service<platform::ContentLoader>().LoadData<TeamPrefab>(ref));
    // A reference into the private copy, so the warriors factory set below lands in the prefab
    // that is returned.
    TeamData& data = prefab->TeamData();
    // An empty `std::function` tests false: the team then has no warriors factory, and
    // `TeamData::WarriorsFactory()` throws until one is set.
    if (loadWarriorsFactory) {
        data.SetWarriorsFactory(loadWarriorsFactory(data.WarriorsFactoryAsset()));
    }
    return prefab;
}

}  // namespace

void TeamFactoryInstaller::Reflect(platform::TypeBuilder<TeamFactoryInstaller>& type) {
    type.Field("_playerTeamPrefab", &TeamFactoryInstaller::_playerTeamPrefab)
        .Required()
        .Rule(platform::FieldRules::NotEmpty)
        .Field("_enemyTeamPrefab", &TeamFactoryInstaller::_enemyTeamPrefab)
        .Required()
        .Rule(platform::FieldRules::NotEmpty)
        .Field("_enemyTeamSettings", &TeamFactoryInstaller::_enemyTeamSettings);
}

TeamFactory TeamFactoryInstaller::Create(
    platform::World& world, platform::Ref<BallSystem::Launch::ILauncherInput> playerLauncherInput,
    platform::Ref<IBastionShootSlingshotInput> playerBastionShootSlingshotInput, const FX::FXPlayer& fxPlayer,
    const WarriorsFactoryLoader& loadWarriorsFactory) const {
    // Two separate loads, so the teams share no `TeamData` even if both references name the same
    // asset.
    auto playerTeam = LoadTeamPrefab(world, _playerTeamPrefab, loadWarriorsFactory);
    auto enemyTeam = LoadTeamPrefab(world, _enemyTeamPrefab, loadWarriorsFactory);
    return TeamFactory(world, std::move(playerTeam), std::move(playerLauncherInput),
                       std::move(playerBastionShootSlingshotInput), std::move(enemyTeam), _enemyTeamSettings,
                       fxPlayer);
}

}  // namespace Core::Teams
