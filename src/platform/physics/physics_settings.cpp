#include "platform/physics/physics_settings.h"

#include "platform/content/field_rules.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(platform::PhysicsSettings, "PhysicsSettings")

namespace platform {

void PhysicsSettings::Reflect(TypeBuilder<PhysicsSettings>& type) {
    type.Field("solverIterations", &PhysicsSettings::solverIterations_)
        .Rule(FieldRules::Positive)
        .Field("linearSleepSpeed", &PhysicsSettings::linearSleepSpeed_)
        .Rule(FieldRules::NotNegative)
        .Field("angularSleepSpeed", &PhysicsSettings::angularSleepSpeed_)
        .Rule(FieldRules::NotNegative)
        .Field("timeBeforeSleep", &PhysicsSettings::timeBeforeSleep_)
        .Rule(FieldRules::NotNegative);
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
