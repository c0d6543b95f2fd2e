#pragma once

#include "core/camera_system/i_camera_anchor.h"
#include "platform/base/event.h"

namespace Core::BallSystem {
class IBall;
}

namespace Core::BallSystem::Launch {

/// Where a team throws from: holds a ball frozen until its input releases it.
class ILauncher : public CameraSystem::ICameraAnchor {
public:
    ~ILauncher() override = default;

    /// Raised once per inserted ball, synchronously inside the release that launched it.
    virtual platform::Event<IBall&>& Launched() = 0;
    /// Places the ball at the launcher, frozen; the next release of the input launches it.
    virtual void InsertBall(IBall& ball) = 0;
    /// Removes the launcher from the scene; harmless when it is already gone.
    virtual void DestroySelf() = 0;
};

}  // namespace Core::BallSystem::Launch
