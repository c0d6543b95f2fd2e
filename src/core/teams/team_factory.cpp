#include "core/teams/team_factory.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "core/bastions/i_bastion.h"

#include "core/teams/enemy/enemy_bastion_shoot_slingshot_input.h"
#include "core/teams/enemy/enemy_team.h"
#include "core/teams/enemy/enemy_team_launcher_input.h"
#include "core/teams/player/player_team.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Core::Teams {

std::uint64_t TeamFactory::NextSeed() {
    // From the world's own random source: a seeded run throws and aims the same way each time.
    return static_cast<std::uint64_t>(_world.Random().Range(0, std::numeric_limits<int>::max()));
}

TeamFactory::TeamFactory(platform::World& world, std::shared_ptr<TeamPrefab> playerTeam,
                         platform::Ref<BallSystem::Launch::ILauncherInput> playerLauncherInput,
                         platform::Ref<IBastionShootSlingshotInput> playerBastionShootSlingshotInput,
                         std::shared_ptr<TeamPrefab> enemyTeam, Enemy::EnemyTeamSettings enemyTeamSettings,
                         FX::FXPlayer fxPlayer)
    : _world(world),
      _playerTeamPrefab(std::move(playerTeam)),
      _playerLauncherInput(std::move(playerLauncherInput)),
      _playerBastionShootSlingshotInput(std::move(playerBastionShootSlingshotInput)),
      _enemyTeamPrefab(std::move(enemyTeam)),
      _enemyTeamSettings(enemyTeamSettings),
      _fxPlayer(std::move(fxPlayer)) {}

std::shared_ptr<ITeam> TeamFactory::CreatePlayerTeam(Bastions::IBastion& bastion) {
    TeamData& data = _playerTeamPrefab->TeamData();
    data.BallFactory().Initalize(_world, _fxPlayer);
    data.BallFactory().SetHapticsPlayer(_hapticsPlayer);
    // The team data lives as long as this factory's asset; the team shares it.
    std::shared_ptr<TeamData> shared(_playerTeamPrefab, &data);
    return std::make_shared<Player::PlayerTeam>(std::move(shared), _playerLauncherInput,
                                                _playerBastionShootSlingshotInput,
                                                platform::Ref<Bastions::IBastion>(&bastion));
}

std::shared_ptr<ITeam> TeamFactory::CreateEnemyTeam(Bastions::IBastion& bastion) {
    return CreateEnemyTeam(bastion, _enemyTeamSettings);
}

std::shared_ptr<ITeam> TeamFactory::CreateEnemyTeam(Bastions::IBastion& bastion,
                                                    const Enemy::EnemyTeamSettings& settings) {
    TeamData& data = _enemyTeamPrefab->TeamData();
    data.BallFactory().Initalize(_world, _fxPlayer);
    data.BallFactory().SetHapticsPlayer(_hapticsPlayer);
    platform::SceneObject& object = _world.CreateObject("");
    auto& team = object.AddComponent<Enemy::EnemyTeam>();
    std::shared_ptr<Enemy::EnemyTeamLauncherInput> launcherInput = CreateEnemyTeamLauncherInput();
    auto aimingInput = std::make_shared<Enemy::EnemyBastionShootSlingshotInput>(NextSeed());
    aimingInput->SetRandomBias(settings.RandomBias());
    std::shared_ptr<TeamData> shared(_enemyTeamPrefab, &data);
    team.Initialize(std::move(shared), std::move(launcherInput), std::move(aimingInput),
                    platform::Ref<Bastions::IBastion>(&bastion), settings);
    // The scene owns the component. The handle's deleter only removes the team's object if the
    // battle drops it without resetting it; after `ResetSelf` the object is gone already.
    platform::Ref<platform::SceneObject> objectRef(&object);
    platform::World* world = &_world;
    return std::shared_ptr<ITeam>(&team, [objectRef, world](ITeam*) {
        if (objectRef.Get() != nullptr) world->Destroy(objectRef);
    });
}

std::shared_ptr<Enemy::EnemyTeamLauncherInput> TeamFactory::CreateEnemyTeamLauncherInput() {
    // Seeded from the world's random source, so a seeded run throws the same way every time.
    return std::make_shared<Enemy::EnemyTeamLauncherInput>(10.0f, NextSeed());
}

std::shared_ptr<IBastionShootSlingshotInput> TeamFactory::CreateEnemyBastionShootSlinshotInput(
    Bastions::IBastion&) {
    auto input = std::make_shared<Enemy::EnemyBastionShootSlingshotInput>(NextSeed());
    input->SetRandomBias(_enemyTeamSettings.RandomBias());
    return input;
}

}  // namespace Core::Teams
