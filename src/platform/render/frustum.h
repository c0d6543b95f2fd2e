#pragma once

#include <array>

#include "platform/math/mat4.h"
#include "platform/render/bounds.h"

namespace platform {

/// The six planes of a view volume, taken from a view-projection matrix (clip depth in
/// [-1, 1]); used to skip objects the camera cannot see.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);

    /// False only when the box lies wholly outside one of the planes.
    bool Intersects(const Bounds& box) const;
    /// True when the point is inside every plane.
    bool Contains(Vec3 point) const;

private:
    struct Plane {
        Vec3 normal;
        float distance;
    };
    std::array<Plane, 6> planes_;
};

}  // namespace platform
