#pragma once

#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec3.h"
#include "platform/scene/world_system.h"

namespace platform {

class World;

/// Lines drawn for debugging, each for a while. `world.Service<DebugLines>()`; it needs no
/// window: headless runs keep (and expire) the lines without drawing them.
class DebugLines : public WorldSystem {
public:
    struct Line {
        Vec3 from;
        Vec3 to;
        Color color;
        /// Real seconds left; a line drawn for 0 seconds shows in the current frame only.
        float remaining;
        bool depthTest;
    };

    explicit DebugLines(World& world);

    /// Draws a line from `a` to `b` for `seconds` of real time (0: this frame only). Without
    /// `depthTest` it shows through everything.
    void DrawLine(Vec3 a, Vec3 b, Color color = Color::White(), float seconds = 0.0f, bool depthTest = true);
    /// A ray from `origin` along `direction` (its length is the line's).
    void DrawRay(Vec3 origin, Vec3 direction, Color color = Color::White(), float seconds = 0.0f,
                 bool depthTest = true) {
        DrawLine(origin, origin + direction, color, seconds, depthTest);
    }
    void Clear() { lines_.clear(); }
    /// Off, lines drawn are dropped at once: for a headless run that no one watches.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    const std::vector<Line>& Lines() const { return lines_; }

    /// Drops the lines whose time is up.
    void EndFrame() override;

private:
    World& world_;
    std::vector<Line> lines_;
    bool enabled_ = true;
};

}  // namespace platform
