/*
 * Supplies the two Vec2 operations that divide by a length, each returning early when the length
 * is too small.
 */
#include "platform/math/vec2.h"

namespace platform {

Vec2 Vec2::Normalized() const {
    const float length = Magnitude();
    if (length <= 1e-5f) return {};
    return *this / length;
}

Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
    const Vec2 delta = target - current;
    const float sqrDistance = delta.SqrMagnitude();
    // Squaring would hide a negative maxDelta, so its sign is tested first.
    if (sqrDistance == 0.0f || (maxDelta >= 0.0f && sqrDistance <= maxDelta * maxDelta)) return target;
    return current + delta / std::sqrt(sqrDistance) * maxDelta;
}

}  // namespace platform
