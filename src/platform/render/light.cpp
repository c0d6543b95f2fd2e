/*
 * Registers the light component under the name "Light" and ties its five settings to field names
 * through the type builder.
 */
#include "platform/render/light.h"

namespace platform {

SIEGEBALL_COMPONENT(Light, "Light")

void Light::Reflect(TypeBuilder<Light>& type) {
    type.Field("color", &Light::color_)
        .Field("intensity", &Light::intensity_)
        .Field("shadows", &Light::shadows_)
        .Field("shadowStrength", &Light::shadowStrength_)
        .Field("shadowDistance", &Light::shadowDistance_);
}

}  // namespace platform
