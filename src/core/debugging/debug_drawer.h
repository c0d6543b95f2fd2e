#pragma once

#include "platform/math/color.h"
#include "platform/math/vec3.h"

namespace platform {
class DebugLines;
}

/// Diagnostic shapes drawn with the engine's timed debug lines.
class DebugDrawer {
public:
    DebugDrawer() = delete;

    /// A sphere outline: one circle of `radius` around `position` in each axis plane, each of
    /// 36 straight segments of 10 degrees, shown for `duration` seconds.
    static void DebugWireSphere(platform::DebugLines& lines, platform::Vec3 position, platform::Color color,
                                float radius, float duration, bool depthTest);
};
