/*
 * Checks the warrior's height at each physics step and reports its first free fall below the limit
 * to a handler found on the same object.
 */
#include "core/bastions/warriors/warrior_fall_guard.h"

#include "core/bastions/warriors/i_warrior_fall_handler.h"
#include "platform/base/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(Core::Bastions::Warriors::WarriorFallGuard, "WarriorFallGuard")

namespace Core::Bastions::Warriors {

void WarriorFallGuard::Reflect(platform::TypeBuilder<WarriorFallGuard>& type) {
    type.Field("_minHeight", &WarriorFallGuard::_minHeight);
}

void WarriorFallGuard::Awake() {
    _rigidbody.Reset(GetComponent<platform::RigidBody>());
}

void WarriorFallGuard::FixedUpdate() {
    if (_hasFallen || GetObject().Position().y >= _minHeight) return;
    // A warrior walking in from a low point of the field is carried, not falling.
    if (const platform::RigidBody* body = _rigidbody.Get(); body != nullptr && body->IsKinematic()) return;
    // Set before the handler is called, so later steps return early even if the object is still
    // there. Without a handler the fall is only logged.
    _hasFallen = true;
    platform::Log::Info("Warrior fell off the level: " + GetObject().Name());
    if (IWarriorFallHandler* handler = GetComponent<IWarriorFallHandler>()) handler->OnFellOutOfLevel();
}

}  // namespace Core::Bastions::Warriors
