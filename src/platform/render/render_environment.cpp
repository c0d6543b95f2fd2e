/*
 * Ties the environment's five colours to the names under which reflection knows them; a field
 * added to the class needs its own entry here.
 */
#include "platform/render/render_environment.h"

namespace platform {

SIEGEBALL_COMPONENT(RenderEnvironment, "RenderEnvironment")

void RenderEnvironment::Reflect(TypeBuilder<RenderEnvironment>& type) {
    type.Field("skyTop", &RenderEnvironment::skyTop_)
        .Field("skyHorizon", &RenderEnvironment::skyHorizon_)
        .Field("skyBottom", &RenderEnvironment::skyBottom_)
        .Field("ambientSky", &RenderEnvironment::ambientSky_)
        .Field("ambientGround", &RenderEnvironment::ambientGround_);
}

}  // namespace platform
