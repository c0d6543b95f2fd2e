/*
 * Turns the authored follow, look-at and framing fields into a camera pose and smooths it over
 * game time. TargetPose works out the undamped goal from the scene as it stands; UpdatePose moves
 * the stored pose towards that goal by the time passed since poseTime_, and LateUpdate calls it.
 * While hasPose_ is false the stored pose is ignored, so the next update jumps to the goal.
 */
#include "platform/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/camera/screen.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// A damping of d seconds leaves 1% of a jump after d seconds.
constexpr float kDampingRate = 4.6051702f;  // ln(100)

// Share of a gap still left after dt. With damping 2, one second leaves exp(-2.3026) = 0.1 and a
// second one 0.01, the same as a single two-second step, so the frame rate does not change the
// catch-up towards a still target. Zero damping returns early, which also avoids the division.
float Remaining(float damping, float dt) {
    if (damping <= 0.0f) return 0.0f;
    return std::exp(-kDampingRate * dt / damping);
}

float Damp(float current, float target, float damping, float dt) {
    return target + (current - target) * Remaining(damping, dt);
}

}  // namespace

SIEGEBALL_ENUM(platform::VirtualCamera::OffsetSpace,
               {{"World", VirtualCamera::OffsetSpace::World}, {"Target", VirtualCamera::OffsetSpace::Target}})
SIEGEBALL_COMPONENT(platform::VirtualCamera, "VirtualCamera")

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& type) {
    type.Field("follow", &VirtualCamera::follow_)
        .Field("lookAt", &VirtualCamera::lookAt_)
        .Field("followOffset", &VirtualCamera::followOffset_)
        .Field("offsetSpace", &VirtualCamera::offsetSpace_)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset_)
        .Field("damping", &VirtualCamera::damping_)
        .Field("rotationDamping", &VirtualCamera::rotationDamping_)
        .Field("fieldOfView", &VirtualCamera::fieldOfView_)
        .Field("frameSize", &VirtualCamera::frameSize_)
        .Field("frameInsetMin", &VirtualCamera::frameInsetMin_)
        .Field("frameInsetMax", &VirtualCamera::frameInsetMax_);
}

void VirtualCamera::SetFollow(SceneObject* target) {
    follow_.Reset(target);
}

void VirtualCamera::SetLookAt(SceneObject* target) {
    lookAt_.Reset(target);
}

float VirtualCamera::FrameDistance(float aspect) const {
    // Dividing by 360 halves the angle and converts it to radians in one step.
    const float tanHalf = std::tan(fieldOfView_ * std::numbers::pi_v<float> / 360.0f);
    // The floor of 0.05 keeps the divisors below positive when the insets cover the whole window.
    const float freeWidth = std::max(1.0f - frameInsetMin_.x - frameInsetMax_.x, 0.05f);
    const float freeHeight = std::max(1.0f - frameInsetMin_.y - frameInsetMax_.y, 0.05f);
    // A plane at distance d shows 2 * d * tanHalf of height. At 90 degrees, a height of 6 in a
    // free share of 0.75 needs 6 / (2 * 0.75 * 1) = 4.
    const float forHeight = frameSize_.y / (2.0f * freeHeight * tanHalf);
    const float forWidth = frameSize_.x / (2.0f * freeWidth * tanHalf * std::max(aspect, 1e-3f));
    return std::max(forHeight, forWidth);
}

CameraPose VirtualCamera::TargetPose() const {
    const SceneObject& self = GetObject();
    CameraPose pose;
    pose.fieldOfView = fieldOfView_;
    if (SceneObject* follow = follow_.Get()) {
        const Vec3 offset =
            offsetSpace_ == OffsetSpace::Target ? follow->Rotation() * followOffset_ : followOffset_;
        pose.position = follow->Position() + offset;
    } else {
        pose.position = self.Position();
    }
    pose.rotation = self.Rotation();
    if (frameSize_.x > 0.0f || frameSize_.y > 0.0f) {
        // Back off from the frame's centre until it fits, then slide sideways so that the centre
        // lands in the middle of the window's free part.
        const float aspect = GetWorld().Service<Screen>().Aspect();
        const float distance = FrameDistance(aspect);
        const float halfHeight = distance * std::tan(fieldOfView_ * std::numbers::pi_v<float> / 360.0f);
        const float halfWidth = halfHeight * aspect;
        // With a top inset of 0.2, none below and halfHeight 5, the camera rises by 1; the centre
        // then appears at -1, midway between -5 and 3.
        const Vec3 shift{(frameInsetMax_.x - frameInsetMin_.x) * halfWidth,
                         (frameInsetMax_.y - frameInsetMin_.y) * halfHeight, -distance};
        pose.position = pose.position + pose.rotation * shift;
    }
    return pose;
}

const CameraPose& VirtualCamera::UpdatePose() {
    const double now = GetWorld().Time().time;
    const CameraPose target = TargetPose();
    if (!hasPose_) {
        pose_ = target;
    } else {
        const float dt = static_cast<float>(now - poseTime_);
        pose_.position = {Damp(pose_.position.x, target.position.x, damping_.x, dt),
                          Damp(pose_.position.y, target.position.y, damping_.y, dt),
                          Damp(pose_.position.z, target.position.z, damping_.z, dt)};
        pose_.fieldOfView = target.fieldOfView;
    }
    // The look-at rule aims from where the camera actually is, so it runs after the damping.
    Quat wanted = target.rotation;
    if (SceneObject* lookAt = lookAt_.Get()) {
        const Vec3 toTarget = lookAt->Position() + lookAtOffset_ - pose_.position;
        // Too close to the target there is no usable direction, so the object's own rotation
        // stays.
        if (toTarget.SqrMagnitude() > 1e-10f) wanted = Quat::LookRotation(toTarget);
    }
    if (!hasPose_) {
        pose_.rotation = wanted;
    } else {
        const float dt = static_cast<float>(now - poseTime_);
        // Starts at the wanted rotation and goes back towards the old one by the share that
        // remains: 0 lands on the goal.
        pose_.rotation = Quat::Slerp(wanted, pose_.rotation, Remaining(rotationDamping_, dt));
    }
    // Set last, because both damping steps read the old flag and time.
    hasPose_ = true;
    poseTime_ = now;
    return pose_;
}

void VirtualCamera::OnEnable() {
    hasPose_ = false;
}

void VirtualCamera::LateUpdate() {
    UpdatePose();
}

}  // namespace platform
