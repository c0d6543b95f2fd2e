/*
 * Registers the curve key record, exposing its time, value and both tangents to the reflection
 * system by name.
 */
#include "platform/animation/curve_key.h"

namespace platform {

SIEGEBALL_RECORD(platform::CurveKey, "CurveKey")

void CurveKey::Reflect(TypeBuilder<CurveKey>& type) {
    type.Field("time", &CurveKey::time)
        .Field("value", &CurveKey::value)
        .Field("inTangent", &CurveKey::inTangent)
        .Field("outTangent", &CurveKey::outTangent);
}

}  // namespace platform
