/*
 * Switches the picture between six virtual cameras as a move goes on. The phase methods that take
 * an anchor first point their camera at its object through `Follow`; all of them then play their
 * state by name on the one animator through `Play`. `Initialize` has to come first, because the
 * references start empty and both helpers throw on an empty one.
 */
#include "core/camera_system/camera_controller.h"

#include "core/camera_system/camera_anchor.h"
#include "core/camera_system/i_camera_anchor.h"
#include "platform/base/error.h"
#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(Core::CameraSystem::CameraController, "CameraController")

namespace Core::CameraSystem {

void CameraController::Reflect(platform::TypeBuilder<CameraController>& type) {
    // The views and the animator come from the installer; only the state names are authored here.
    type.Field("_watchLauncherState", &CameraController::_watchLauncherState)
        .Field("_ballWatchState", &CameraController::_ballWatchState)
        .Field("_bastionWatchState", &CameraController::_bastionWatchState)
        .Field("_fightWatchState", &CameraController::_fightWatchState)
        .Field("_battleDoneState", &CameraController::_battleDoneState)
        .Field("_shootingState", &CameraController::_shootingState);
}

// All six views share one type, so swapped arguments still compile. The parameter order also
// differs from the order in which the members are declared, where the shot view precedes the
// bastion view.
CameraController& CameraController::Initialize(platform::CameraStateAnimator& cameraStateAnimator,
                                               platform::VirtualCamera& launcherWatchCamera,
                                               platform::VirtualCamera& ballWatchCamera,
                                               platform::VirtualCamera& bastionWatchCamera,
                                               platform::VirtualCamera& shootCamera,
                                               platform::VirtualCamera& fightWatchCamera,
                                               platform::VirtualCamera& battleDoneCamera) {
    _cameraStateAnimator.Reset(&cameraStateAnimator);
    _launcherWatchCamera.Reset(&launcherWatchCamera);
    _ballWatchCamera.Reset(&ballWatchCamera);
    _bastionWatchCamera.Reset(&bastionWatchCamera);
    _shootCamera.Reset(&shootCamera);
    _fightWatchCamera.Reset(&fightWatchCamera);
    _battleDoneCamera.Reset(&battleDoneCamera);
    return *this;
}

void CameraController::OnLauncherActive(ICameraAnchor& launcherAnchor) {
    // Aiming comes before playing, so the view is already on its new target when its state starts.
    // If `Follow` throws, the state stays as it was.
    Follow(_launcherWatchCamera, launcherAnchor);
    Play(_watchLauncherState);
}

void CameraController::OnBallAppears(ICameraAnchor& ballAnchor) {
    Follow(_ballWatchCamera, ballAnchor);
    Play(_ballWatchState);
}

void CameraController::OnBastionWatch(ICameraAnchor& bastionAnchor) {
    Follow(_bastionWatchCamera, bastionAnchor);
    Play(_bastionWatchState);
}

void CameraController::OnShoot() {
    // No anchor is taken and `_shootCamera` is left untouched, so whatever it followed before
    // still holds.
    Play(_shootingState);
}

void CameraController::OnAttackStart(ICameraAnchor& averageAnchor) {
    Follow(_fightWatchCamera, averageAnchor);
    Play(_fightWatchState);
}

void CameraController::OnBattleDone() {
    Play(_battleDoneState);
}

// Both null checks run before the view is changed, so a missing view or marker leaves the old
// target in place.
void CameraController::Follow(const platform::Ref<platform::VirtualCamera>& camera, ICameraAnchor& anchor) {
    platform::VirtualCamera* view = camera.Get();
    if (view == nullptr) throw platform::NullReferenceError();
    CameraSystem::CameraAnchor* target = anchor.CameraAnchor();
    if (target == nullptr) throw platform::NullReferenceError();
    // A repeated call for the same object must not snap again, or the picture would jump while
    // damping is still catching up. Two `OnBastionWatch` calls for one bastion therefore set the
    // target once but play the state twice.
    if (view->Follow() == &target->GetObject()) return;
    view->SetFollow(&target->GetObject());
    // A view given something new to follow starts on it: the animator's blend is what moves
    // the picture from the last view, not the view's damping gliding over from its old target.
    view->SnapToTarget();
}

// The name goes to the animator as authored, even when that state was the last one played.
void CameraController::Play(const std::string& state) const {
    platform::CameraStateAnimator* animator = _cameraStateAnimator.Get();
    if (animator == nullptr) throw platform::NullReferenceError();
    animator->Play(state);
}

}  // namespace Core::CameraSystem
