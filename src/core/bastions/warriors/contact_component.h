#pragma once

#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

namespace Core::Bastions::Warriors {

/// The component of that kind on the other side of a contact: on the object of the collider
/// that was touched, else on the object of the body it belongs to (a warrior's limbs are
/// colliders on child objects of its body). nullptr when neither has one.
template <typename T>
T* FindOnContact(const platform::Contact& contact) {
    if (platform::SceneObject* object = contact.object.Get()) {
        if (T* found = object->GetComponent<T>()) return found;
    }
    if (platform::RigidBody* body = contact.rigidBody.Get()) return body->GetObject().GetComponent<T>();
    return nullptr;
}

}  // namespace Core::Bastions::Warriors
