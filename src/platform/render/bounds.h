/*
 * Keeps an axis-aligned box as centre and half-size: a transform then needs one point and three
 * row sums, while merging goes through the corners and back.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/mat4.h"
#include "platform/math/vec3.h"

namespace platform {

/// Axis-aligned box given by its centre and half-size.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }

    /// The smallest axis-aligned box holding this box after `m` (an affine matrix).
    Bounds Transformed(const Mat4& m) const {
        const Vec3 c = m.MultiplyPoint(center);
        Vec3 e;
        // The magnitudes in a matrix row give the farthest a corner can reach along that axis.
        // Turned 45 degrees about z, half-sizes (1, 1, 1) become about (1.41, 1.41, 1).
        e.x = std::fabs(m.At(0, 0)) * extents.x + std::fabs(m.At(0, 1)) * extents.y +
              std::fabs(m.At(0, 2)) * extents.z;
        e.y = std::fabs(m.At(1, 0)) * extents.x + std::fabs(m.At(1, 1)) * extents.y +
              std::fabs(m.At(1, 2)) * extents.z;
        e.z = std::fabs(m.At(2, 0)) * extents.x + std::fabs(m.At(2, 1)) * extents.y +
              std::fabs(m.At(2, 2)) * extents.z;
        return {c, e};
    }

    void Encapsulate(const Bounds& o) {
        // Both corners are worked out before the assignment below overwrites the centre and
        // half-size they come from.
        const Vec3 lo{std::min(Min().x, o.Min().x), std::min(Min().y, o.Min().y),
                      std::min(Min().z, o.Min().z)};
        const Vec3 hi{std::max(Max().x, o.Max().x), std::max(Max().y, o.Max().y),
                      std::max(Max().z, o.Max().z)};
        *this = FromMinMax(lo, hi);
    }
};

}  // namespace platform
