/*
 * Draws a wire sphere as three circles built side by side: each pass of the loop adds one segment
 * to the circle in each axis plane.
 */
#include "core/debugging/debug_drawer.h"

#include <cmath>

#include "platform/render/debug_lines.h"

namespace {

constexpr int kSegments = 36;
// Segments times step must stay 360 degrees, here 36 * 10, or the circles stay open or overlap.
constexpr float kStepDegrees = 10.0f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

}  // namespace

void DebugDrawer::DebugWireSphere(platform::DebugLines& lines, platform::Vec3 position, platform::Color color,
                                  float radius, float duration, bool depthTest) {
    // Skips the sines and cosines when nothing would be drawn.
    if (!lines.IsEnabled()) return;
    const float x = position.x;
    const float y = position.y;
    const float z = position.z;
    const float r = radius;
    // Starting at angle 0 with i at 1, the first segment runs from 0 to 10 degrees and the last
    // from 350 to 360, which closes the circle.
    float previous = 0.0f;
    for (int i = 1; i <= kSegments; ++i) {
        const float angle = static_cast<float>(i) * kStepDegrees * kDegreesToRadians;
        const float sinPrev = std::sin(previous);
        const float cosPrev = std::cos(previous);
        const float sinNow = std::sin(angle);
        const float cosNow = std::cos(angle);
        lines.DrawLine({x, y + r * sinPrev, z + r * cosPrev}, {x, y + r * sinNow, z + r * cosNow}, color,
                       duration, depthTest);
        lines.DrawLine({x + r * cosPrev, y, z + r * sinPrev}, {x + r * cosNow, y, z + r * sinNow}, color,
                       duration, depthTest);
        lines.DrawLine({x + r * cosPrev, y + r * sinPrev, z}, {x + r * cosNow, y + r * sinNow, z}, color,
                       duration, depthTest);
        previous = angle;
    }
}
