/*
 * Holds the slingshot template's reference as authored content and makes a LauncherFactory from it
 * on request.
 */
#pragma once

#include "core/ball_system/launch/launcher_factory.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"

namespace Core::BallSystem::Launch {

/// Authored with the composition root: the slingshot template.
class LauncherFactoryInstaller {
public:
    static void Reflect(platform::TypeBuilder<LauncherFactoryInstaller>& type);

    // The factory keeps a reference to `world`, so the world must outlive it.
    LauncherFactory Create(platform::World& world) const;

    const platform::AssetRef& Slingshot() const { return _slingshot; }

private:
    platform::AssetRef _slingshot;
};

}  // namespace Core::BallSystem::Launch
