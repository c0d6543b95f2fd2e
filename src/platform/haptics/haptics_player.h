#pragma once

namespace platform {

/// Plays vibrations on whatever the player holds, if it can vibrate.
class IHapticsPlayer {
public:
    virtual ~IHapticsPlayer() = default;
    /// A constant vibration of `amplitude` 0..1 and `frequency` 0..1 for `duration` seconds;
    /// values out of range are clamped. A new vibration replaces one still playing.
    virtual void PlayConstant(float amplitude, float frequency, float duration) = 0;
};

}  // namespace platform
