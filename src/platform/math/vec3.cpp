/*
 * Normalises and steps Vec3 values, with an early return ahead of each division by a length.
 */
#include "platform/math/vec3.h"

namespace platform {

Vec3 Vec3::Normalized() const {
    const float length = Magnitude();
    if (length <= 1e-5f) return {};
    return *this / length;
}

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    // With equal points the division below would be 0/0 and give NaN.
    if (sqrDistance == 0.0f || (maxDelta >= 0.0f && sqrDistance <= maxDelta * maxDelta)) return target;
    return current + delta / std::sqrt(sqrDistance) * maxDelta;
}

}  // namespace platform
