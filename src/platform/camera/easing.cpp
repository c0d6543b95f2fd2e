/*
 * Maps linear blend progress to eased progress; the clamp keeps overshoot out of the curves.
 * Halfway, at 0.5, EaseIn gives 0.25 and EaseOut 0.75.
 */
#include "platform/camera/easing.h"

#include "platform/math/mathf.h"

namespace platform {

float ApplyEasing(Easing easing, float t) {
    t = Mathf::Clamp01(t);
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::EaseInOut:
            return Mathf::SmoothStep01(t);
        case Easing::EaseIn:
            return t * t;
        case Easing::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Easing::Cut:
            return 1.0f;
    }
    return t;
}

}  // namespace platform
