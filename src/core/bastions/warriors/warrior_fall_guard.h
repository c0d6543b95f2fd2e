#pragma once

#include <string>

#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace platform {
class RigidBody;
}

namespace Core::Bastions::Warriors {

/// Ends a warrior knocked off the level. The grounds are slabs with open sides, and a warrior
/// that falls past their edge would fall for good, keep its slot and shoot from far below. Once
/// its object is lower than `_minHeight` while its body moves freely (not while it walks into
/// its slot), the guard tells the `IWarriorFallHandler` on the same object, once.
class WarriorFallGuard : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<WarriorFallGuard>& type);
    std::string TypeName() const override { return "WarriorFallGuard"; }

    float MinHeight() const { return _minHeight; }
    bool HasFallen() const { return _hasFallen; }

    void Awake() override;
    void FixedUpdate() override;

private:
    float _minHeight = -40.0f;
    bool _hasFallen = false;
    platform::Ref<platform::RigidBody> _rigidbody;
};

}  // namespace Core::Bastions::Warriors
