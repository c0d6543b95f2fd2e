#pragma once

#include "platform/math/vec3.h"

namespace platform {

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::Forward();

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
