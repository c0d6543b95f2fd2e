/*
 * Makes the pairing of state and virtual camera readable from content by registering it as a
 * record.
 */
#include "platform/camera/camera_state.h"

#include "platform/camera/virtual_camera.h"

namespace platform {

SIEGEBALL_RECORD(platform::CameraState, "CameraState")

void CameraState::Reflect(TypeBuilder<CameraState>& type) {
    type.Field("state", &CameraState::state).Field("virtualCamera", &CameraState::virtualCamera);
}

}  // namespace platform
