/*
 * Loads the slingshot template once, in the constructor, then makes a launcher from it on each
 * Create call, placed and connected to its input before the caller receives it.
 */
#include "core/ball_system/launch/launcher_factory.h"

#include "core/ball_system/launch/slingshot_system/slingshot.h"
#include "platform/base/error.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"

namespace Core::BallSystem::Launch {

LauncherFactory::LauncherFactory(platform::World& world, const platform::AssetRef& slingshot)
    : _world(world), _slingshotPrefab(world.Service<platform::ContentLoader>().LoadTemplate(slingshot)) {}

ILauncher& LauncherFactory::Create(platform::Vec3 spawnPosition, ILauncherInput& input) {
    platform::SceneObject& object = _world.Instantiate(*_slingshotPrefab);
    auto* slingshot = object.GetComponent<SlingshotSystem::Slingshot>();
    if (slingshot == nullptr) {
        // Removes the new object before throwing, so a failed Create leaves no stray slingshot in
        // the world.
        _world.Destroy(object);
        throw platform::ApplicationError("Slingshot template has no Slingshot on its root");
    }
    object.SetPosition(spawnPosition);
    slingshot->Initialize(input);
    return *slingshot;
}

}  // namespace Core::BallSystem::Launch
