/*
 * Registers the clip's reflected fields and works out how long a clip plays.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

namespace platform {

SIEGEBALL_RECORD(platform::AnimationClip, "AnimationClip")

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& type) {
    type.Field("trigger", &AnimationClip::trigger)
        .Field("duration", &AnimationClip::duration)
        .Field("loop", &AnimationClip::loop)
        .Field("channels", &AnimationClip::channels);
}

float AnimationClip::Length() const {
    // An explicit duration wins even over later keys: 2 with a last key at 3 gives 2.
    if (duration > 0.0f) return duration;
    float end = 0.0f;
    for (const AnimationChannel& channel : channels) end = std::max(end, channel.EndTime());
    return end;
}

}  // namespace platform
