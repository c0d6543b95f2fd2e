#pragma once

namespace platform {

/// Shape of a blend over its duration.
enum class Easing {
    Linear,
    EaseInOut,
    EaseIn,
    EaseOut,
    /// No blend: the new pose at once.
    Cut,
};

/// Eased progress for t in [0, 1] (clamped); `Cut` gives 1 for any t.
float ApplyEasing(Easing easing, float t);

}  // namespace platform
