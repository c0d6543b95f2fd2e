#pragma once

#include <string>

#include "platform/base/ref.h"
#include "platform/camera/camera_pose.h"
#include "platform/content/reflection.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace platform {

class SceneObject;

/// A camera placement rule. With a follow target it stands at the target plus an offset,
/// otherwise at its own object's position; with a look-at target it turns towards it,
/// otherwise it keeps its own object's rotation. Damping is roughly the seconds it takes to
/// catch up with a moving target (0 = rigid). It draws nothing: a `CameraStateAnimator`
/// puts the render camera where its live virtual camera is.
///
/// With a frame size the rule frames a rectangle instead: that point (target plus offset, or
/// the object's position) is the rectangle's centre, on a plane facing the camera, and the
/// camera backs off along its forward axis until the rectangle fits the window's free part
/// (the window less the insets, shares of its width and height kept for the screen's
/// overlays), centred in it. The fit follows the window's aspect: a wider window shows more
/// beside the rectangle, never less of it.
class VirtualCamera : public Component {
public:
    /// Where the follow offset is measured.
    enum class OffsetSpace {
        World,
        /// Rotated with the follow target.
        Target,
    };

    static void Reflect(TypeBuilder<VirtualCamera>& type);
    std::string TypeName() const override { return "VirtualCamera"; }

    SceneObject* Follow() const { return follow_.Get(); }
    void SetFollow(SceneObject* target);
    SceneObject* LookAt() const { return lookAt_.Get(); }
    void SetLookAt(SceneObject* target);
    Vec3 FollowOffset() const { return followOffset_; }
    void SetFollowOffset(Vec3 offset) { followOffset_ = offset; }
    OffsetSpace GetOffsetSpace() const { return offsetSpace_; }
    void SetOffsetSpace(OffsetSpace space) { offsetSpace_ = space; }
    /// Added to the look-at target's position (world space).
    Vec3 LookAtOffset() const { return lookAtOffset_; }
    void SetLookAtOffset(Vec3 offset) { lookAtOffset_ = offset; }
    /// Per world axis, in seconds.
    Vec3 Damping() const { return damping_; }
    void SetDamping(Vec3 seconds) { damping_ = seconds; }
    void SetDamping(float seconds) { damping_ = {seconds, seconds, seconds}; }
    float RotationDamping() const { return rotationDamping_; }
    void SetRotationDamping(float seconds) { rotationDamping_ = seconds; }
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    /// Width and height (world units) of the rectangle to frame; zero: no framing.
    Vec2 FrameSize() const { return frameSize_; }
    void SetFrameSize(Vec2 size) { frameSize_ = size; }
    /// Shares of the window kept free at the left and bottom (`min`), right and top (`max`).
    Vec2 FrameInsetMin() const { return frameInsetMin_; }
    Vec2 FrameInsetMax() const { return frameInsetMax_; }
    void SetFrameInsets(Vec2 min, Vec2 max) {
        frameInsetMin_ = min;
        frameInsetMax_ = max;
    }
    /// The distance along the forward axis at which the frame fits a window of this aspect.
    float FrameDistance(float aspect) const;

    /// Where the rule puts the camera right now, without damping.
    CameraPose TargetPose() const;
    /// The damped pose, brought up to the current game time (calling it again in the same
    /// frame changes nothing). The first call after `SnapToTarget` jumps to the target.
    const CameraPose& UpdatePose();
    /// The damped pose as last updated.
    const CameraPose& Pose() const { return pose_; }
    /// The next update jumps to the target instead of damping towards it.
    void SnapToTarget() { hasPose_ = false; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    Ref<SceneObject> follow_;
    Ref<SceneObject> lookAt_;
    Vec3 followOffset_;
    OffsetSpace offsetSpace_ = OffsetSpace::World;
    Vec3 lookAtOffset_;
    Vec3 damping_;
    float rotationDamping_ = 0.0f;
    float fieldOfView_ = 60.0f;
    Vec2 frameSize_;
    Vec2 frameInsetMin_;
    Vec2 frameInsetMax_;

    CameraPose pose_;
    bool hasPose_ = false;
    double poseTime_ = 0.0;
};

}  // namespace platform
