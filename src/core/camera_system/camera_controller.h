#pragma once

#include <string>

#include "core/level_switch/resetting/i_reset.h"
#include "platform/base/ref.h"
#include "platform/camera/camera_state_animator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace Core::CameraSystem {

class ICameraAnchor;

/// Follows each phase of a move with the camera: it points the phase's virtual camera at the
/// object to follow and plays the animator state of that phase; the animator blends from the
/// view on screen to the new one. The views and blends themselves are authored.
class CameraController : public platform::Component, public LevelSwitch::Resetting::IReset {
public:
    static void Reflect(platform::TypeBuilder<CameraController>& type);
    std::string TypeName() const override { return "CameraController"; }

    /// Keeps the animator and the six views; returns the controller. Called once at start-up
    /// by `CameraControllerInstaller::Create`. The bastion view comes before the shot view here.
    CameraController& Initialize(platform::CameraStateAnimator& cameraStateAnimator,
                                 platform::VirtualCamera& launcherWatchCamera,
                                 platform::VirtualCamera& ballWatchCamera,
                                 platform::VirtualCamera& bastionWatchCamera,
                                 platform::VirtualCamera& shootCamera,
                                 platform::VirtualCamera& fightWatchCamera,
                                 platform::VirtualCamera& battleDoneCamera);

    /// A team begins its move: watch its launcher.
    void OnLauncherActive(ICameraAnchor& launcherAnchor);
    /// The thrown ball has left the launcher: follow it.
    void OnBallAppears(ICameraAnchor& ballAnchor);
    /// Warriors run into the moving team's bastion, or it is about to fire: watch it.
    void OnBastionWatch(ICameraAnchor& bastionAnchor);
    /// The moving team aims its bastion shot; the framing is authored.
    void OnShoot();
    /// The volley is in the air: follow the attacking bastion's average target.
    void OnAttackStart(ICameraAnchor& averageAnchor);
    /// The battle is over; the closing framing is authored.
    void OnBattleDone();

    /// Nothing to put back: the controller lives as long as the game scene.
    void ResetSelf() override {}

    const std::string& WatchLauncherState() const { return _watchLauncherState; }
    const std::string& BallWatchState() const { return _ballWatchState; }
    const std::string& BastionWatchState() const { return _bastionWatchState; }
    const std::string& FightWatchState() const { return _fightWatchState; }
    const std::string& BattleDoneState() const { return _battleDoneState; }
    const std::string& ShootingState() const { return _shootingState; }
    platform::CameraStateAnimator* CameraStateAnimator() const { return _cameraStateAnimator.Get(); }

private:
    static void Follow(const platform::Ref<platform::VirtualCamera>& camera, ICameraAnchor& anchor);
    void Play(const std::string& state) const;

    std::string _watchLauncherState = "WatchLauncher";
    std::string _ballWatchState = "BallWatch";
    std::string _bastionWatchState = "BastionWatch";
    std::string _fightWatchState = "FightWatch";
    std::string _battleDoneState = "BattleDone";
    std::string _shootingState = "Shooting";
    platform::Ref<platform::CameraStateAnimator> _cameraStateAnimator;
    platform::Ref<platform::VirtualCamera> _launcherWatchCamera;
    platform::Ref<platform::VirtualCamera> _ballWatchCamera;
    platform::Ref<platform::VirtualCamera> _shootCamera;
    platform::Ref<platform::VirtualCamera> _bastionWatchCamera;
    platform::Ref<platform::VirtualCamera> _fightWatchCamera;
    platform::Ref<platform::VirtualCamera> _battleDoneCamera;
};

}  // namespace Core::CameraSystem
