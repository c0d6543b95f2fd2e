#pragma once

#include <cstddef>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/quat.h"
#include "platform/math/vec2.h"
#include "platform/ui/rect.h"

namespace platform {

struct UiVertex {
    float x, y;  // window pixels, origin bottom-left
    float u, v;
    float r, g, b, a;
};

/// A run of triangles that share a texture and shading mode.
struct UiBatch {
    unsigned texture = 0;
    bool distanceField = false;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
};

/// Part of an image to show: `amount` of it along `method` (see `Image`).
struct UiFill {
    enum class Method { Horizontal, Vertical, Radial };
    Method method = Method::Horizontal;
    float amount = 1.0f;
};

/// Texture coordinates of a rect's corners: (u0, v0) at its bottom-left, (u1, v1) at its top-right.
struct UvRect {
    float u0 = 0, v0 = 1, u1 = 1, v1 = 0;
};

/// Collects the triangles of a UI frame in draw order, merging neighbours that share a
/// texture into one batch. Pure CPU; the renderer uploads and draws the result.
class UiMeshBuilder {
public:
    void Clear();

    /// A rect showing `uv` of `texture`, cut down to `fill` (measured across `rect`).
    void AddRect(const Rect& rect, const UvRect& uv, Color color, unsigned texture, UiFill fill = {});
    /// A rect whose corners keep their size: `border` pixels on screen show the outer
    /// `uvBorder` of the picture on each side (a nine-slice), cut down to `fill`. The picture
    /// is the `region` of the texture.
    void AddNineSlice(const Rect& rect, float border, float uvBorder, Color color, unsigned texture,
                      UiFill fill = {}, const UvRect& region = {});
    /// One glyph of a distance-field font.
    void AddGlyph(const Rect& rect, const UvRect& uv, Color color, unsigned atlas);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    /// Turns the vertices added from `first` on about `pivot` by the rotation's on-screen part
    /// (its x and y axes seen along z), so that a rotated element draws rotated.
    void RotateFrom(std::size_t first, Vec2 pivot, const Quat& rotation);
    const std::vector<UiBatch>& Batches() const { return batches_; }
    /// Triangles added since the last `Clear`.
    std::size_t TriangleCount() const { return vertices_.size() / 3; }

private:
    using Polygon = std::vector<UiVertex>;
    /// Adds the part of `cell` that `fill` keeps, measured across `whole`.
    void AddFilled(const Rect& cell, const UvRect& uv, Color color, unsigned texture, const Rect& whole,
                   UiFill fill);
    void AddPolygon(const Polygon& polygon, unsigned texture, bool distanceField);
    UiBatch& BatchFor(unsigned texture, bool distanceField);

    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    Polygon scratch_;
};

}  // namespace platform
