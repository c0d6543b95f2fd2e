#include "platform/physics/physics_settings.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(platform::PhysicsSettings, "PhysicsSettings")

namespace platform {

void PhysicsSettings::Reflect(TypeBuilder<PhysicsSettings>& type) {
    type.Field("solverIterations", &PhysicsSettings::solverIterations_)
        .Field("linearSleepSpeed", &PhysicsSettings::linearSleepSpeed_)
        .Field("angularSleepSpeed", &PhysicsSettings::angularSleepSpeed_)
        .Field("timeBeforeSleep", &PhysicsSettings::timeBeforeSleep_);
}

void PhysicsSettings::OnEnable() {
    GetWorld().Service<PhysicsWorld>().SetSettings(Values());
}

PhysicsWorldSettings PhysicsSettings::Values() const {
    return {solverIterations_, linearSleepSpeed_, angularSleepSpeed_, timeBeforeSleep_};
}

void PhysicsSettings::SetValues(const PhysicsWorldSettings& values) {
    solverIterations_ = values.solverIterations;
    linearSleepSpeed_ = values.linearSleepSpeed;
    angularSleepSpeed_ = values.angularSleepSpeed;
    timeBeforeSleep_ = values.timeBeforeSleep;
    if (IsEnabledInWorld()) GetWorld().Service<PhysicsWorld>().SetSettings(Values());
}

}  // namespace platform
