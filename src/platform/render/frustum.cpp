/*
 * Turns a view-projection matrix into six inward-facing planes at construction, then tests boxes
 * and points against them. A point counts as inside a plane when dot(normal, point) + distance is
 * zero or more.
 */
#include "platform/render/frustum.h"

#include <cmath>

namespace platform {

Frustum::Frustum(const Mat4& vp) {
    // Gribb–Hartmann: each plane is the last row of the matrix plus or minus one of the others.
    auto row = [&](int r) {
        return std::array<float, 4>{vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)};
    };
    const auto w = row(3);
    int i = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto a = row(axis);
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n{w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
            float d = w[3] + sign * a[3];
            const float length = n.Magnitude();
            if (length > 0.0f) {
                // The normal and d shrink by the same factor, so the plane stays put and the tests
                // give true distances.
                n = n / length;
                d /= length;
            }
            planes_[i++] = {n, d};
        }
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& p : planes_) {
        // The box's reach along the normal: for normal (0.6, 0.8, 0) and extents (1, 2, 3) it is
        // 0.6 + 1.6 = 2.2, so a centre 2 behind the plane still passes.
        const float radius = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                             std::fabs(p.normal.z) * box.extents.z;
        if (Vec3::Dot(p.normal, box.center) + p.distance < -radius) return false;
    }
    return true;
}

bool Frustum::Contains(Vec3 point) const {
    for (const Plane& p : planes_) {
        if (Vec3::Dot(p.normal, point) + p.distance < 0.0f) return false;
    }
    return true;
}

}  // namespace platform
