/*
 * Registers the camera marker as a component without authored fields and reads its position and
 * rotation from the object it sits on.
 */
#include "core/camera_system/camera_anchor.h"

#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(Core::CameraSystem::CameraAnchor, "CameraAnchor")

namespace Core::CameraSystem {

void CameraAnchor::Reflect(platform::TypeBuilder<CameraAnchor>&) {}

platform::Vec3 CameraAnchor::Position() const {
    return GetObject().Position();
}

platform::Quat CameraAnchor::Rotation() const {
    return GetObject().Rotation();
}

}  // namespace Core::CameraSystem
