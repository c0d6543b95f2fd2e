#pragma once

#include "core/camera_system/camera_controller.h"
#include "platform/base/ref.h"
#include "platform/camera/camera_state_animator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/content/reflection.h"

namespace Core::CameraSystem {

/// Authored part of the composition root: the scene's camera controller, its state animator
/// and the six views it switches between.
struct CameraControllerInstaller {
    static void Reflect(platform::TypeBuilder<CameraControllerInstaller>& type);

    /// Initialises `_cameraController` with the animator and the views and returns it;
    /// `NullReferenceError` when any of them is not set.
    CameraController& Create() const;

    platform::Ref<CameraController> _cameraController;
    platform::Ref<platform::CameraStateAnimator> _cameraStateAnimator;
    platform::Ref<platform::VirtualCamera> _launcherWatchCamera;
    platform::Ref<platform::VirtualCamera> _ballWatchCamera;
    platform::Ref<platform::VirtualCamera> _bastionWatchCamera;
    platform::Ref<platform::VirtualCamera> _shootCamera;
    platform::Ref<platform::VirtualCamera> _fightWatchCamera;
    platform::Ref<platform::VirtualCamera> _battleDoneCamera;
};

}  // namespace Core::CameraSystem
