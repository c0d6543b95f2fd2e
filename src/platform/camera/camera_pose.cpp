/*
 * Mixes two camera poses; t is clamped first, so a factor past either end yields that end's pose.
 */
#include "platform/camera/camera_pose.h"

#include "platform/math/mathf.h"

namespace platform {

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
    t = Mathf::Clamp01(t);
    return {Vec3::Lerp(a.position, b.position, t), Quat::Slerp(a.rotation, b.rotation, t),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

}  // namespace platform
