/*
 * A small value type for rectangle geometry, usable in constant expressions.
 */
#pragma once

#include "platform/math/vec2.h"

namespace platform {

/// An axis-aligned rectangle in pixels, origin bottom-left.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included.
    constexpr bool Contains(Vec2 p) const {
        // Neighbours sharing an edge both contain a point on it: with x 0 and width 10, 10 is
        // inside. A zero-size rect still contains its own corner.
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

}  // namespace platform
