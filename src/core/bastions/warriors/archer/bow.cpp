/*
 * Reports the bow's pose and derives a nocked arrow's Euler angles from it, once `Initialize` has
 * supplied the warriors' default rotation.
 */
#include "core/bastions/warriors/archer/bow.h"

#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(Core::Bastions::Warriors::Archer::Bow, "Bow")

namespace Core::Bastions::Warriors::Archer {

void Bow::Reflect(platform::TypeBuilder<Bow>& type) {
    type.Field("_angleOffset", &Bow::_angleOffset);
}

platform::Quat Bow::Rotation() const {
    return GetObject().Rotation();
}

platform::Vec3 Bow::Position() const {
    return GetObject().Position();
}

void Bow::Initialize(platform::Vec3 warriorDefaultRotation) {
    _warriorDefaultRotation = warriorDefaultRotation;
}

// With offset (0, 90, 0) and default (0, 180, 0), an unturned bow gives (0, 270, 0); turning it 90
// degrees about y adds only about 0.707.
platform::Vec3 Bow::GetArrowRotation() const {
    const platform::Quat rotation = Rotation();
    // The quaternion's components enter as if they were angles, as the archers always aimed.
    return _angleOffset + _warriorDefaultRotation + platform::Vec3{rotation.x, rotation.y, rotation.z};
}

}  // namespace Core::Bastions::Warriors::Archer
