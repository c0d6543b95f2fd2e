#pragma once

#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace platform {

/// Where a camera stands, where it looks and how wide it sees.
struct CameraPose {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60.0f;

    /// Position and field of view linearly, rotation by slerp; t clamped to [0, 1].
    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

}  // namespace platform
