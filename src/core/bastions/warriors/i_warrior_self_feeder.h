#pragma once

#include <functional>

#include "platform/math/vec3.h"

namespace Core::Bastions::Warriors {

class IWarrior;

/// Brings a newly made warrior into its slot.
class IWarriorSelfFeeder {
public:
    using FeedDone = std::function<void(IWarrior& warrior)>;

    virtual ~IWarriorSelfFeeder() = default;
    /// Places the warrior at `startPosition`, where it waits `delay` seconds of game time, walks
    /// it to `endPosition` over the following frames, then calls `done` with the warrior.
    virtual void Feed(platform::Vec3 startPosition, platform::Vec3 endPosition, float delay,
                      FeedDone done) = 0;
    /// Puts the warrior at the end position at once: no walk, no callback, no effect.
    virtual void ForceFeed(platform::Vec3 endPosiotion) = 0;
};

}  // namespace Core::Bastions::Warriors
