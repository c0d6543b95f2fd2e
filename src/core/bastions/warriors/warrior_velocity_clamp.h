#pragma once

#include <string>

#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace platform {
class RigidBody;
}

namespace Core::Bastions::Warriors {

/// Keeps the body on its object from moving faster than `_maxVelocity`, every physics step.
class WarriorVelocityClamp : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<WarriorVelocityClamp>& type);
    std::string TypeName() const override { return "WarriorVelocityClamp"; }

    float MaxVelocity() const { return _maxVelocity; }

    void Awake() override;
    void FixedUpdate() override;

private:
    float _maxVelocity = 40.0f;
    platform::Ref<platform::RigidBody> _rigidbody;
};

}  // namespace Core::Bastions::Warriors
