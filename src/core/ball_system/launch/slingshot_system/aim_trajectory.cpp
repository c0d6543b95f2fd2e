/*
 * Shows, hides and turns the aim indicator through its scene object. The component keeps no state
 * of its own, so each LookAt starts from the object's current position.
 */
#include "core/ball_system/launch/slingshot_system/aim_trajectory.h"

#include "platform/math/quat.h"
#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(Core::BallSystem::Launch::SlingshotSystem::AimTrajectory, "AimTrajectory")

namespace Core::BallSystem::Launch::SlingshotSystem {

void AimTrajectory::Reflect(platform::TypeBuilder<AimTrajectory>&) {}

void AimTrajectory::Toggle(bool enabled) {
    GetObject().SetActive(enabled);
}

void AimTrajectory::LookAt(platform::Vec2 position) {
    const platform::Vec2 dir = GetLookAtDirection(position);
    // The ball's convention: forward along the aim in the plane, up toward the camera.
    GetObject().SetRotation(platform::Quat::LookRotation({dir.x, dir.y, 0.0f}, {0.0f, 0.0f, -1.0f}));
}

platform::Vec2 AimTrajectory::GetLookAtDirection(platform::Vec2 lookAtPosition) const {
    const platform::Vec3 own = GetObject().Position();
    const platform::Vec2 d = lookAtPosition - platform::Vec2{own.x, own.y};
    const float length = d.Magnitude();
    // From (1, 1) toward (4, 5) the offset (3, 4) has length 5, which gives (0.6, 0.8); distance
    // to the point does not affect the result.
    if (length > 1e-5f) return d / length;
    return {};
}

}  // namespace Core::BallSystem::Launch::SlingshotSystem
