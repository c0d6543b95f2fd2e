/*
 * Connects the authored slingshot reference to the code that uses it: the field must be present
 * and not empty, and Create passes it to a new LauncherFactory, whose constructor loads the
 * template.
 */
#include "core/ball_system/launch/launcher_factory_installer.h"

#include "platform/content/field_rules.h"

SIEGEBALL_RECORD(Core::BallSystem::Launch::LauncherFactoryInstaller, "LauncherFactoryInstaller")

namespace Core::BallSystem::Launch {

void LauncherFactoryInstaller::Reflect(platform::TypeBuilder<LauncherFactoryInstaller>& type) {
    type.Field("_slingshot", &LauncherFactoryInstaller::_slingshot)
        .Required()
        .Rule(platform::FieldRules::NotEmpty);
}

LauncherFactory LauncherFactoryInstaller::Create(platform::World& world) const {
    return LauncherFactory(world, _slingshot);
}

}  // namespace Core::BallSystem::Launch
