#pragma once

#include <memory>

#include "core/battle_system/battle_factory.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"

namespace platform {
class World;
}

namespace Core::BattleSystem {

/// Authored part of the composition root: the battle settings asset.
struct BattleFactoryInstaller {
    static void Reflect(platform::TypeBuilder<BattleFactoryInstaller>& type);

    /// Loads `_battleSettings` through the world's content loader (a broken or missing asset
    /// fails with its file) and builds the factory.
    std::unique_ptr<BattleFactory> Create(platform::World& world,
                                          BallSystem::Launch::LauncherFactory& launcherFactory,
                                          CameraSystem::CameraController& cameraController,
                                          const FX::FXPlayer& fxPlayer) const;

    /// A data asset of record type "BattleSettings".
    platform::AssetRef _battleSettings;
};

}  // namespace Core::BattleSystem
