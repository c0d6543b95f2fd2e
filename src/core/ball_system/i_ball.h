#pragma once

#include <memory>

#include "core/camera_system/i_camera_anchor.h"
#include "platform/base/event.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace Core::Teams {
class TeamBallThrowResult;
}
namespace Core::Points {
class PointObject;
}
namespace Core::LevelEnviroment::BallZones {
class BallRespawnZone;
}

namespace Core::BallSystem {

/// A thrown ball (or a copy of one): a physics body that collects the points it strikes into
/// its throw's record.
class IBall : public CameraSystem::ICameraAnchor {
public:
    ~IBall() override = default;

    /// Raised once when the ball enters a respawn zone, before it destroys itself.
    virtual platform::Event<IBall&>& EnteredRespawnZone() = 0;

    /// World position of the ball's object.
    virtual platform::Vec3 Position() const = 0;
    virtual void SetPosition(platform::Vec3 position) = 0;
    /// Velocity of the ball's body.
    virtual platform::Vec3 Velocity() const = 0;
    virtual void SetVelocity(platform::Vec3 velocity) = 0;

    /// Frozen, the body is kinematic and the physics engine leaves it where it is.
    virtual void ToggleFreeze(bool isFrozen) = 0;
    /// Turns the ball toward a world point (x, y) and remembers it for `Launch`.
    virtual void LookAt(platform::Vec2 position) = 0;
    /// Velocity `force` toward the remembered point, in the plane z = 0.
    virtual void Launch(float force) = 0;
    /// A new ball where this one is, moving as it moves, that collects into the same record
    /// while this one collects. It is destroyed with this ball.
    virtual IBall& Dublicate() = 0;

    /// Raises `EnteredRespawnZone`, then destroys the ball with its copies.
    virtual void OnBallEnteredRespawnZone(LevelEnviroment::BallZones::BallRespawnZone& respawnZone) = 0;
    /// Records the point in the throw's record while the ball collects; otherwise nothing.
    virtual void OnBallHittedPoint(Points::PointObject& point) = 0;
    /// From now on the ball adds the points it hits to `result`.
    virtual void OnAttackStart(std::shared_ptr<Teams::TeamBallThrowResult> result) = 0;
    /// Stops collecting and returns the record given to `OnAttackStart` (none before it).
    virtual std::shared_ptr<Teams::TeamBallThrowResult> OnAttackEnd() = 0;
    /// Destroys the ball and every copy made from it; copies already gone are passed over.
    virtual void DestroySelf() = 0;

    /// Balls of this ball's throw still in play: the ball the team threw and every copy made
    /// from it or from its copies that is not destroyed. A multiplier gate compares it with its
    /// cap before it duplicates a ball.
    virtual int BallsInFlight() const = 0;
    /// True the first time a ball of this throw asks, false afterwards: lets a gate that refuses
    /// copies past its cap warn once per throw.
    virtual bool TakeCopyCapWarning() = 0;
};

}  // namespace Core::BallSystem
