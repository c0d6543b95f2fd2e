/*
 * Gathers the authored references to the camera controller, its animator and its views, checks
 * that each is set, and passes them on to initialise the controller. The controller belongs to the
 * scene; only a reference to it is returned.
 */
#include "core/camera_system/camera_controller_installer.h"

#include "platform/base/error.h"

SIEGEBALL_RECORD(Core::CameraSystem::CameraControllerInstaller, "CameraControllerInstaller")

namespace Core::CameraSystem {

namespace {

// Turns a reference that may be empty into a plain one, throwing when there is no target.
template <typename T>
T& Required(const platform::Ref<T>& ref) {
    T* target = ref.Get();
    if (target == nullptr) throw platform::NullReferenceError();
    return *target;
}

}  // namespace

void CameraControllerInstaller::Reflect(platform::TypeBuilder<CameraControllerInstaller>& type) {
    type.Field("_cameraController", &CameraControllerInstaller::_cameraController)
        .Field("_cameraStateAnimator", &CameraControllerInstaller::_cameraStateAnimator)
        .Field("_launcherWatchCamera", &CameraControllerInstaller::_launcherWatchCamera)
        .Field("_ballWatchCamera", &CameraControllerInstaller::_ballWatchCamera)
        .Field("_bastionWatchCamera", &CameraControllerInstaller::_bastionWatchCamera)
        .Field("_shootCamera", &CameraControllerInstaller::_shootCamera)
        .Field("_fightWatchCamera", &CameraControllerInstaller::_fightWatchCamera)
        .Field("_battleDoneCamera", &CameraControllerInstaller::_battleDoneCamera);
}

CameraController& CameraControllerInstaller::Create() const {
    // Every argument is checked before Initialize starts, so one missing view leaves the
    // controller untouched rather than half set up.
    return Required(_cameraController)
        .Initialize(Required(_cameraStateAnimator), Required(_launcherWatchCamera),
                    Required(_ballWatchCamera), Required(_bastionWatchCamera), Required(_shootCamera),
                    Required(_fightWatchCamera), Required(_battleDoneCamera));
}

}  // namespace Core::CameraSystem
