#pragma once

#include <initializer_list>
#include <vector>

#include "platform/animation/curve_key.h"
#include "platform/content/reflection.h"

namespace platform {

/// A value over time: cubic Hermite segments between keys (kept in time order), flat
/// before the first key and after the last. An empty curve is 0; one key is a constant.
struct ValueCurve {
    std::vector<CurveKey> keys;

    ValueCurve() = default;
    ValueCurve(std::initializer_list<CurveKey> k) : keys(k) {}

    static void Reflect(TypeBuilder<ValueCurve>& type);

    float Evaluate(float time) const;
    bool Empty() const { return keys.empty(); }
    /// Time of the last key (0 when empty).
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    /// Inserts a key in time order (replacing one at the same time).
    void AddKey(CurveKey key);

    static ValueCurve Constant(float value);
    /// A straight line from (t0, v0) to (t1, v1).
    static ValueCurve Linear(float t0, float v0, float t1, float v1);
    /// Flat at both ends, smooth in between.
    static ValueCurve EaseInOut(float t0, float v0, float t1, float v1);
};

}  // namespace platform
