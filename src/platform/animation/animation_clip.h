#pragma once

#include <string>
#include <vector>

#include "platform/animation/animation_channel.h"
#include "platform/content/reflection.h"

namespace platform {

/// A short keyframed clip played by an `Animator` when its trigger is set.
struct AnimationClip {
    std::string trigger;
    /// Length in seconds; 0 takes the last key of any channel.
    float duration = 0.0f;
    /// A looping clip plays until another trigger or `Animator::Stop`.
    bool loop = false;
    std::vector<AnimationChannel> channels;

    static void Reflect(TypeBuilder<AnimationClip>& type);
    float Length() const;
};

}  // namespace platform
