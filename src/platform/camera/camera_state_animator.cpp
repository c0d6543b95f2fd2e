/*
 * Drives one render camera through named states. Play only picks the state and sets up a blend or
 * a pending cut; the camera moves in LateUpdate, which asks the live virtual camera for its pose,
 * mixes it with the pose saved by Play and has Apply write the result. blending_ and cutPending_
 * carry the decision from one to the other and are never both true.
 */
#include "platform/camera/camera_state_animator.h"

#include "platform/base/log.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

SIEGEBALL_COMPONENT(platform::CameraStateAnimator, "CameraStateAnimator")

void CameraStateAnimator::Reflect(TypeBuilder<CameraStateAnimator>& type) {
    type.Field("camera", &CameraStateAnimator::camera_)
        .Field("states", &CameraStateAnimator::states_)
        .Field("blends", &CameraStateAnimator::blends_)
        .Field("defaultBlend", &CameraStateAnimator::defaultBlend_)
        .Field("initialState", &CameraStateAnimator::initialState_)
        .Field("useUnscaledTime", &CameraStateAnimator::useUnscaledTime_);
}

void CameraStateAnimator::SetTargetCamera(Camera* camera) {
    camera_.Reset(camera);
}

Camera* CameraStateAnimator::TargetCamera() const {
    if (Camera* camera = camera_.Get()) return camera;
    if (auto* own = GetComponent<Camera>()) return own;
    return Camera::Main(GetWorld());
}

void CameraStateAnimator::AddState(const std::string& state, VirtualCamera& virtualCamera) {
    states_.push_back({state, Ref<VirtualCamera>(&virtualCamera)});
}

// The first entry with the name decides; null means no such entry or a virtual camera that is
// gone.
VirtualCamera* CameraStateAnimator::FindVirtualCamera(const std::string& state) const {
    for (const CameraState& entry : states_) {
        if (entry.state == state) return entry.virtualCamera.Get();
    }
    return nullptr;
}

CameraBlend CameraStateAnimator::FindBlend(const std::string& from, const std::string& to) const {
    auto find = [&](const std::string& f, const std::string& t) -> const CameraBlend* {
        for (const CameraBlend& blend : blends_) {
            if (blend.from == f && blend.to == t) return &blend;
        }
        return nullptr;
    };
    for (const CameraBlend* blend : {find(from, to), find(from, "*"), find("*", to)}) {
        if (blend != nullptr) return *blend;
    }
    return defaultBlend_;
}

bool CameraStateAnimator::Play(const std::string& state) {
    VirtualCamera* target = FindVirtualCamera(state);
    if (target == nullptr) {
        Log::Warning("Camera state '" + state + "' is unknown to the camera state animator on '" +
                     GetObject().Name() + "' (or its virtual camera is gone)");
        return false;
    }
    // Replaying the live state leaves a running blend alone instead of restarting it.
    if (state == currentState_ && live_ == target) return true;
    const CameraBlend blend = FindBlend(currentState_, state);
    currentState_ = state;
    live_.Reset(target);
    // Without an earlier pose there is nothing to blend from, so the first switch cuts. Durations
    // of zero or less also end here, which keeps blendSeconds_ above zero for the divisions made
    // while blending_ is set.
    if (!hasPose_ || blend.seconds <= 0.0f || blend.easing == Easing::Cut) {
        blending_ = false;
        cutPending_ = true;
        return true;
    }
    // When a blend is interrupted, pose_ holds the mixed pose, so the new blend starts without a
    // jump.
    from_ = pose_;
    blending_ = true;
    cutPending_ = false;
    blendElapsed_ = 0.0f;
    blendSeconds_ = blend.seconds;
    blendEasing_ = blend.easing;
    return true;
}

float CameraStateAnimator::BlendProgress() const {
    if (!blending_) return 1.0f;
    return ApplyEasing(blendEasing_, blendElapsed_ / blendSeconds_);
}

void CameraStateAnimator::LateUpdate() {
    if (currentState_.empty() && !initialState_.empty()) Play(initialState_);
    VirtualCamera* live = live_.Get();
    if (live == nullptr) return;
    // Fetched every frame, so the blend homes in on a virtual camera that is itself moving.
    const CameraPose& target = live->UpdatePose();
    const float dt = useUnscaledTime_ ? Time().unscaledDeltaTime : Time().deltaTime;
    if (blending_) {
        blendElapsed_ += dt;
        if (blendElapsed_ >= blendSeconds_) {
            blending_ = false;
            pose_ = target;
            // The name is copied because a handler may call Play, which overwrites currentState_
            // while the event still refers to it. blending_ and pose_ are already settled, so such
            // a call can start the next blend from here.
            const std::string reached = currentState_;
            BlendCompleted.Raise(reached);
        } else {
            pose_ = CameraPose::Lerp(from_, target, ApplyEasing(blendEasing_, blendElapsed_ / blendSeconds_));
        }
    } else {
        pose_ = target;
        if (cutPending_) {
            cutPending_ = false;
            const std::string reached = currentState_;
            BlendCompleted.Raise(reached);
        }
    }
    hasPose_ = true;
    Apply();
}

void CameraStateAnimator::Apply() {
    Camera* camera = TargetCamera();
    if (camera == nullptr) return;
    camera->GetObject().SetPositionAndRotation(pose_.position, pose_.rotation);
    camera->SetFieldOfView(pose_.fieldOfView);
}

}  // namespace platform
