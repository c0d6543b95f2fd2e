#pragma once

#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/camera/camera_blend.h"
#include "platform/camera/camera_pose.h"
#include "platform/camera/camera_state.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace platform {

class Camera;
class VirtualCamera;

/// Maps named states to virtual cameras and moves the render camera between them. `Play`
/// starts a blend from the pose on screen (also in the middle of another blend) to the new
/// state's virtual camera, with the authored blend for that pair of states: an exact
/// from/to match first, then "from → *", then "* → to", then the default blend. Every
/// LateUpdate it writes the blended pose into the render camera's transform and field of view.
class CameraStateAnimator : public Component {
public:
    static void Reflect(TypeBuilder<CameraStateAnimator>& type);
    std::string TypeName() const override { return "CameraStateAnimator"; }

    /// Switches to `state`; an unknown state logs a warning and changes nothing (false).
    bool Play(const std::string& state);
    /// The state last played ("" before the first).
    const std::string& CurrentState() const { return currentState_; }
    bool IsBlending() const { return blending_; }
    /// Eased progress of the running blend, 1 when none runs.
    float BlendProgress() const;
    /// The pose last written to the render camera.
    const CameraPose& CurrentPose() const { return pose_; }
    bool HasPose() const { return hasPose_; }
    /// The blend `Play` would use between these two states.
    CameraBlend FindBlend(const std::string& from, const std::string& to) const;

    /// The render camera driven; when unset, the Camera on this object, else the main camera.
    Camera* TargetCamera() const;
    void SetTargetCamera(Camera* camera);
    void AddState(const std::string& state, VirtualCamera& virtualCamera);
    void AddBlend(const CameraBlend& blend) { blends_.push_back(blend); }
    const CameraBlend& DefaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(const CameraBlend& blend) { defaultBlend_ = blend; }
    const std::string& InitialState() const { return initialState_; }
    void SetInitialState(std::string state) { initialState_ = std::move(state); }
    /// Blend in real time rather than game time (blends then run while the game is paused).
    void SetUseUnscaledTime(bool unscaled) { useUnscaledTime_ = unscaled; }

    /// Raised with the state's name when a blend into it ends (or a cut lands).
    Event<const std::string&> BlendCompleted;

    void LateUpdate() override;

private:
    VirtualCamera* FindVirtualCamera(const std::string& state) const;
    void Apply();

    Ref<Camera> camera_;
    std::vector<CameraState> states_;
    std::vector<CameraBlend> blends_;
    CameraBlend defaultBlend_;
    std::string initialState_;
    bool useUnscaledTime_ = false;

    std::string currentState_;
    Ref<VirtualCamera> live_;
    CameraPose from_;
    CameraPose pose_;
    bool hasPose_ = false;
    bool blending_ = false;
    bool cutPending_ = false;
    float blendElapsed_ = 0.0f;
    float blendSeconds_ = 0.0f;
    Easing blendEasing_ = Easing::Linear;
};

}  // namespace platform
