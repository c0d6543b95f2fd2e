#pragma once

#include "platform/base/event.h"
#include "platform/math/vec2.h"

namespace Core::BallSystem::Launch {

/// What drives a launcher: the pull point moving and the pull being let go. Both events arrive
/// on the main thread. Implementations are `platform::Object`s, so a launcher keeps a
/// `platform::Ref` to its input.
class ILauncherInput {
public:
    virtual ~ILauncherInput() = default;

    /// The pull is released: launch now.
    virtual platform::Event<>& Released() = 0;
    /// The pull point moved to this world position (x, y) on the plane of play.
    virtual platform::Event<platform::Vec2>& Drag() = 0;
    /// Starts (true) or stops (false) producing events.
    virtual void ToggleInput(bool isEnabled) = 0;
};

}  // namespace Core::BallSystem::Launch
