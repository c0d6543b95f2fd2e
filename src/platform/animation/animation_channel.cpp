#include "platform/animation/animation_channel.h"

#include <algorithm>

namespace platform {

// Named before the record that uses them: field descriptions copy the names when first built.
SIEGEBALL_ENUM(platform::AnimatedProperty, {{"Position", AnimatedProperty::Position},
                                            {"Rotation", AnimatedProperty::Rotation},
                                            {"Scale", AnimatedProperty::Scale}})
SIEGEBALL_RECORD(platform::AnimationChannel, "AnimationChannel")

void AnimationChannel::Reflect(TypeBuilder<AnimationChannel>& type) {
    type.Field("path", &AnimationChannel::path)
        .Field("property", &AnimationChannel::property)
        .Field("x", &AnimationChannel::x)
        .Field("y", &AnimationChannel::y)
        .Field("z", &AnimationChannel::z);
}

float AnimationChannel::EndTime() const {
    return std::max({x.EndTime(), y.EndTime(), z.EndTime()});
}

}  // namespace platform
