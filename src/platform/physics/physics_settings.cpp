/*
 * Lets a scene carry the physics world's settings as a component with checked fields. Reflection
 * ties each field to a rule, and the values reach the world's physics service when the component
 * is enabled, or at once when code sets them on an enabled one. The service checks the whole set
 * again and throws on what it refuses.
 */
#include "platform/physics/physics_settings.h"

#include "platform/content/content_value.h"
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
        .Rule(FieldRules::NotNegative)
        .Field("slowLinearSpeed", &PhysicsSettings::slowLinearSpeed_)
        .Rule(FieldRules::NotNegative)
        .Field("slowAngularSpeed", &PhysicsSettings::slowAngularSpeed_)
        .Rule(FieldRules::NotNegative)
        .Field("slowVelocityKept", &PhysicsSettings::slowVelocityKept_)
        .Rule([](const ContentValue& value) {
            // An empty string means the value is accepted: 0.95 passes both tests, while 1.2
            // passes the first and gets the message about the upper limit.
            const std::string negative = FieldRules::NotNegative(value);
            if (!negative.empty()) return negative;
            return value.numbers[0] > 1.0 ? std::string("must be at most 1") : std::string();
        })
        .Field("stepLength", &PhysicsSettings::stepLength_)
        .Rule(FieldRules::Positive)
        .Field("earlyStopThreshold", &PhysicsSettings::earlyStopThreshold_)
        .Rule(FieldRules::NotNegative);
}

void PhysicsSettings::OnEnable() {
    GetWorld().Service<PhysicsWorld>().SetSettings(Values());
}

PhysicsWorldSettings PhysicsSettings::Values() const {
    // The values are matched by position, so this order must follow the fields of
    // PhysicsWorldSettings; two swapped floats would still compile.
    return {solverIterations_, linearSleepSpeed_, angularSleepSpeed_, timeBeforeSleep_,   slowLinearSpeed_,
            slowAngularSpeed_, slowVelocityKept_, stepLength_,        earlyStopThreshold_};
}

void PhysicsSettings::SetValues(const PhysicsWorldSettings& values) {
    solverIterations_ = values.solverIterations;
    linearSleepSpeed_ = values.linearSleepSpeed;
    angularSleepSpeed_ = values.angularSleepSpeed;
    timeBeforeSleep_ = values.timeBeforeSleep;
    slowLinearSpeed_ = values.slowLinearSpeed;
    slowAngularSpeed_ = values.slowAngularSpeed;
    slowVelocityKept_ = values.slowVelocityKept;
    stepLength_ = values.stepLength;
    earlyStopThreshold_ = values.earlyStopThreshold;
    // On a disabled component only the fields change, and OnEnable hands them over later.
    if (IsEnabledInWorld()) GetWorld().Service<PhysicsWorld>().SetSettings(Values());
}

}  // namespace platform
