#pragma once

#include <string>

#include "platform/content/reflection.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace Core::CameraSystem {

/// Marker at the point a virtual camera follows; the camera tracks its object's transform.
class CameraAnchor : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<CameraAnchor>& type);
    std::string TypeName() const override { return "CameraAnchor"; }

    /// World position of the anchor's object.
    platform::Vec3 Position() const;
    /// World rotation of the anchor's object.
    platform::Quat Rotation() const;
};

}  // namespace Core::CameraSystem
