/*
 * Registers the installer as an authored record and, at start-up, turns its settings reference and
 * the services passed in into a battle factory.
 */
#include "core/battle_system/battle_factory_installer.h"

#include "platform/content/content_loader.h"
#include "platform/scene/world.h"

SIEGEBALL_RECORD(Core::BattleSystem::BattleFactoryInstaller, "BattleFactoryInstaller")

namespace Core::BattleSystem {

void BattleFactoryInstaller::Reflect(platform::TypeBuilder<BattleFactoryInstaller>& type) {
    type.Field("_battleSettings", &BattleFactoryInstaller::_battleSettings);
}

std::unique_ptr<BattleFactory> BattleFactoryInstaller::Create(
    platform::World& world, BallSystem::Launch::LauncherFactory& launcherFactory,
    CameraSystem::CameraController& cameraController, const FX::FXPlayer& fxPlayer) const {
    const auto settings = world.Service<platform::ContentLoader>().LoadData<BattleSettings>(_battleSettings);
    // The factory copies the settings into its own member, so the loaded object need not outlive
    // this call.
    return std::make_unique<BattleFactory>(*settings, launcherFactory, cameraController, fxPlayer);
}

}  // namespace Core::BattleSystem
