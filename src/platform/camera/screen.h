#pragma once

#include "platform/base/event.h"
#include "platform/math/vec2.h"
#include "platform/scene/world_system.h"

namespace platform {

class World;

/// The window's drawable size in pixels, as the window layer reports it; headless runs keep
/// the portrait default or set it themselves. `world.Service<Screen>()`.
class Screen : public WorldSystem {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    explicit Screen(World& world);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// Width over height.
    float Aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    /// Throws `ArgumentError` unless both sides are positive.
    void SetSize(int width, int height);

    /// Raised with the new size after it changed.
    Event<int, int> Resized;

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace platform
