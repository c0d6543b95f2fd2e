#pragma once

#include <string>

#include "platform/base/ref.h"
#include "platform/content/reflection.h"

namespace platform {

class VirtualCamera;

/// One named state of a `CameraStateAnimator` and the virtual camera that frames it.
struct CameraState {
    std::string state;
    Ref<VirtualCamera> virtualCamera;

    static void Reflect(TypeBuilder<CameraState>& type);
};

}  // namespace platform
