#include "core/bastions/warriors/warrior_velocity_clamp.h"

#include <cmath>

#include "platform/content/field_rules.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(Core::Bastions::Warriors::WarriorVelocityClamp, "WarriorVelocityClamp")

namespace Core::Bastions::Warriors {

void WarriorVelocityClamp::Reflect(platform::TypeBuilder<WarriorVelocityClamp>& type) {
    type.Field("_maxVelocity", &WarriorVelocityClamp::_maxVelocity).Rule(platform::FieldRules::NotNegative);
}

void WarriorVelocityClamp::Awake() {
    _rigidbody.Reset(GetComponent<platform::RigidBody>());
}

void WarriorVelocityClamp::FixedUpdate() {
    platform::RigidBody* body = _rigidbody.Get();
    if (body == nullptr) return;
    const platform::Vec3 velocity = body->Velocity();
    const float sqrMagnitude = velocity.SqrMagnitude();
    // A velocity within the cap is left alone rather than written back: writing it would wake
    // a body that has come to rest and keep it from ever sleeping.
    if (sqrMagnitude > _maxVelocity * _maxVelocity) {
        body->SetVelocity(velocity / std::sqrt(sqrMagnitude) * _maxVelocity);
    }
}

}  // namespace Core::Bastions::Warriors
