/*
 * Evaluates keyed curves and builds a few common shapes. Evaluate searches by halving and so needs
 * the keys sorted by time; AddKey keeps that order, while code that fills `keys` directly has to
 * supply it.
 */
#include "platform/animation/value_curve.h"

#include <algorithm>
#include <cmath>

namespace platform {

SIEGEBALL_RECORD(platform::ValueCurve, "ValueCurve")

void ValueCurve::Reflect(TypeBuilder<ValueCurve>& type) {
    type.Field("keys", &ValueCurve::keys);
}

float ValueCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    // Past this return, time lies between the first and last key, so both `next - 1` and `next`
    // exist.
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; the segment is [next - 1, next].
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // Tested before the blend, where an infinite slope would spoil the sum.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights; `span` below turns slopes per second into slopes per segment. At s = 0.5
    // they are 0.5, 0.125, 0.5 and -0.125.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void ValueCurve::AddKey(CurveKey key) {
    const auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                                     [](const CurveKey& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time) {
        *at = key;
        return;
    }
    keys.insert(at, key);
}

ValueCurve ValueCurve::Constant(float value) {
    return ValueCurve{{0.0f, value, 0.0f, 0.0f}};
}

ValueCurve ValueCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal tangents on the chord's slope make the cubic a straight line; equal times get slope 0
    // instead of a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return ValueCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

ValueCurve ValueCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return ValueCurve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

}  // namespace platform
