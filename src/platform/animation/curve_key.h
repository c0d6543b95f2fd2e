#pragma once

#include "platform/content/reflection.h"

namespace platform {

/// One key of a `ValueCurve`: a value at a time, with the slopes (value per second) the
/// curve has arriving at the key and leaving it. An infinite tangent holds the value (a step).
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    static void Reflect(TypeBuilder<CurveKey>& type);
};

}  // namespace platform
