#pragma once

#include <algorithm>

namespace platform {

/// Scalar helpers in the engine's conventions.
struct Mathf {
    static constexpr float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    static constexpr float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float InverseLerp(float a, float b, float v) {
        return a == b ? 0.0f : Clamp01((v - a) / (b - a));
    }
    /// Moves `current` towards `target` by at most `maxDelta`, landing exactly on the target.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        const float d = target - current;
        if ((d < 0 ? -d : d) <= maxDelta) return target;
        return current + (d < 0 ? -maxDelta : maxDelta);
    }
    /// Ease-in-out smoothing of t in [0, 1].
    static constexpr float SmoothStep01(float t) {
        t = Clamp01(t);
        return t * t * (3.0f - 2.0f * t);
    }
};

}  // namespace platform
