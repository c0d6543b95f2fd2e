#pragma once

namespace platform {

/// One constant vibration as the game asks for it.
struct ConstantVibration {
    /// Strength, 0 (none) .. 1 (full).
    float amplitude = 0.0f;
    /// 0 (low, heavy rumble) .. 1 (high, light buzz).
    float frequency = 0.0f;
    /// Seconds of real time.
    float duration = 0.0f;

    /// Amplitude and frequency brought into 0..1 and a negative duration to 0; a value that
    /// is not a number becomes 0.
    ConstantVibration Clamped() const;
    bool operator==(const ConstantVibration&) const = default;
};

}  // namespace platform
