#pragma once

#include <functional>

#include "platform/scene/world.h"

namespace platform {

/// Runs a world without a window or OpenGL: whole frames of exactly 1/60 s, so that a run
/// with the same seed and content is reproducible. Used by tests and `siegeball sim`.
class HeadlessApp {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    HeadlessApp() = default;
    explicit HeadlessApp(std::uint64_t seed) { world_.Random().Seed(seed); }

    World& GetWorld() { return world_; }
    /// Runs `frames` whole frames.
    void Step(int frames = 1);
    /// Runs frames until `seconds` of real time have passed.
    void RunFor(double seconds);
    /// Runs frames until `done` returns true or `maxFrames` ran; true when `done` was reached.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

private:
    World world_;
};

}  // namespace platform
