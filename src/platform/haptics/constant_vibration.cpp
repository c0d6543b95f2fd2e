/*
 * Limits a requested vibration to values a player can use.
 */
#include "platform/haptics/constant_vibration.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

float ClampOrZero(float value, float high) {
    // NaN is tested first because `std::clamp` would hand it back.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, high);
}

}  // namespace

ConstantVibration ConstantVibration::Clamped() const {
    // Duration has no upper limit here.
    return {ClampOrZero(amplitude, 1.0f), ClampOrZero(frequency, 1.0f),
            ClampOrZero(duration, std::numeric_limits<float>::infinity())};
}

}  // namespace platform
