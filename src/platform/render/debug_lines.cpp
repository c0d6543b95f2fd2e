#include "platform/render/debug_lines.h"

#include <algorithm>

#include "platform/scene/world.h"

namespace platform {

DebugLines::DebugLines(World& world) : world_(world) {}

void DebugLines::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) lines_.clear();
}

void DebugLines::DrawLine(Vec3 a, Vec3 b, Color color, float seconds, bool depthTest) {
    if (!enabled_) return;
    lines_.push_back({a, b, color, std::max(seconds, 0.0f), depthTest});
}

void DebugLines::EndFrame() {
    const float dt = world_.Time().unscaledDeltaTime;
    // A line lives through every frame that starts before its time is up.
    std::erase_if(lines_, [&](Line& line) {
        line.remaining -= dt;
        return line.remaining <= 0.0f;
    });
}

}  // namespace platform
