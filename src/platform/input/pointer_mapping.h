#pragma once

#include "platform/input/window.h"
#include "platform/math/vec2.h"

namespace platform {

/// Turns SDL pointer coordinates into the screen points the game uses: drawable pixels with
/// the origin at the bottom-left. Mouse positions come in window points from the top-left;
/// on a high-DPI display the drawable has more pixels than the window has points.
struct PointerMapping {
    PixelSize window;
    PixelSize drawable;

    /// The centre of the drawable pixel under mouse point (x, y).
    Vec2 FromMouse(int x, int y) const;
    /// A touch at (x, y), each in 0..1 of the window from the top-left.
    Vec2 FromTouch(float x, float y) const;
};

}  // namespace platform
