#pragma once

#include <string>

#include "platform/camera/easing.h"
#include "platform/content/reflection.h"

namespace platform {

/// How long and with what easing the camera moves from one state to another; "*" in `from`
/// or `to` matches any state.
struct CameraBlend {
    std::string from = "*";
    std::string to = "*";
    float seconds = 1.0f;
    Easing easing = Easing::EaseInOut;

    static void Reflect(TypeBuilder<CameraBlend>& type);
};

}  // namespace platform
