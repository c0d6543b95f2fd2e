#include "platform/camera/camera_blend.h"

namespace platform {

// Named before the record that uses them: field descriptions copy the names when first built.
SIEGEBALL_ENUM(platform::Easing, {{"Linear", Easing::Linear},
                                  {"EaseInOut", Easing::EaseInOut},
                                  {"EaseIn", Easing::EaseIn},
                                  {"EaseOut", Easing::EaseOut},
                                  {"Cut", Easing::Cut}})

SIEGEBALL_RECORD(platform::CameraBlend, "CameraBlend")

void CameraBlend::Reflect(TypeBuilder<CameraBlend>& type) {
    type.Field("from", &CameraBlend::from)
        .Field("to", &CameraBlend::to)
        .Field("seconds", &CameraBlend::seconds)
        .Field("easing", &CameraBlend::easing);
}

}  // namespace platform
