#pragma once

#include <memory>

#include "platform/content/asset_ref.h"
#include "platform/math/vec3.h"
#include "platform/scene/object_template.h"

namespace platform {
class World;
}

namespace Core::BallSystem::Launch {

class ILauncher;
class ILauncherInput;

/// Makes the teams' slingshots from the one slingshot template, loaded at start-up.
class LauncherFactory {
public:
    /// Loads the template (blocking); a broken one fails here with its file and JSON pointer.
    LauncherFactory(platform::World& world, const platform::AssetRef& slingshot);

    /// A slingshot at `spawnPosition` driven by `input`.
    ILauncher& Create(platform::Vec3 spawnPosition, ILauncherInput& input);

private:
    platform::World& _world;
    std::shared_ptr<const platform::ObjectTemplate> _slingshotPrefab;
};

}  // namespace Core::BallSystem::Launch
