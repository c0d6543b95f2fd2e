/*
 * Turns rects, nine-slices and glyphs into one growing triangle list, cut into batches that follow
 * the order of the calls. Images pass through a common path that clips each quad to its fill and
 * splits the remaining polygon into triangles, while glyphs are appended directly as two
 * triangles. Vertices are only ever added at the end, so the last batch is the open one and always
 * reaches to the end of the list. Rotation is applied afterwards, in place, to the vertices from a
 * remembered index on.
 */
#include "platform/render/ui_mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

UiVertex Make(float x, float y, float u, float v, Color c) {
    return {x, y, u, v, c.r, c.g, c.b, c.a};
}

// Mixes texture coordinates and colour along with position, so a cut edge shows the same picture
// it would have shown uncut.
UiVertex Between(const UiVertex& p, const UiVertex& q, float t) {
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(p.x, q.x), mix(p.y, q.y), mix(p.u, q.u), mix(p.v, q.v),
            mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.a, q.a)};
}

/// Keeps the part of a convex polygon where a·x + b·y + c ≥ 0 (Sutherland–Hodgman).
std::vector<UiVertex> Clip(const std::vector<UiVertex>& polygon, float a, float b, float c) {
    std::vector<UiVertex> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const UiVertex& p = polygon[i];
        const UiVertex& q = polygon[(i + 1) % n];
        const float dp = a * p.x + b * p.y + c;
        const float dq = a * q.x + b * q.y + c;
        if (dp >= 0) out.push_back(p);
        // The edge crosses the line, so one distance is negative and the other is not, and the
        // divisor cannot be zero. With dp = 3 and dq = -1 the new corner lies at t = 0.75.
        if ((dp >= 0) != (dq >= 0)) out.push_back(Between(p, q, dp / (dp - dq)));
    }
    return out;
}

}  // namespace

void UiMeshBuilder::Clear() {
    vertices_.clear();
    batches_.clear();
}

UiBatch& UiMeshBuilder::BatchFor(unsigned texture, bool distanceField) {
    // Only the last batch may be extended: joining an earlier one with the same texture would
    // break its contiguous vertex range and draw over or under the wrong neighbours.
    if (batches_.empty() || batches_.back().texture != texture ||
        batches_.back().distanceField != distanceField) {
        batches_.push_back({texture, distanceField, vertices_.size(), 0});
    }
    return batches_.back();
}

void UiMeshBuilder::AddPolygon(const Polygon& polygon, unsigned texture, bool distanceField) {
    // A clip may leave nothing; returning before BatchFor keeps empty batches out of the list.
    if (polygon.size() < 3) return;
    UiBatch& batch = BatchFor(texture, distanceField);
    // A fan around corner 0, valid because the polygon is convex: four corners give triangles
    // 0-1-2 and 0-2-3.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        vertices_.insert(vertices_.end(), {polygon[0], polygon[i], polygon[i + 1]});
    }
    batch.vertexCount = vertices_.size() - batch.firstVertex;
}

void UiMeshBuilder::AddFilled(const Rect& cell, const UvRect& uv, Color color, unsigned texture,
                              const Rect& whole, UiFill fill) {
    if (cell.width <= 0 || cell.height <= 0) return;
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const float x0 = cell.x, y0 = cell.y, x1 = cell.x + cell.width, y1 = cell.y + cell.height;
    scratch_ = {Make(x0, y0, uv.u0, uv.v0, color), Make(x1, y0, uv.u1, uv.v0, color),
                Make(x1, y1, uv.u1, uv.v1, color), Make(x0, y1, uv.u0, uv.v1, color)};
    if (amount >= 1.0f) {
        AddPolygon(scratch_, texture, false);
        return;
    }
    switch (fill.method) {
        case UiFill::Method::Horizontal:
            // Keeps x up to the fill line. With whole.x = 10, whole.width = 200 and amount = 0.25
            // the line is x = 60, whichever cell is being cut; a cell wholly beyond it vanishes.
            AddPolygon(Clip(scratch_, -1, 0, whole.x + whole.width * amount), texture, false);
            return;
        case UiFill::Method::Vertical:
            AddPolygon(Clip(scratch_, 0, -1, whole.y + whole.height * amount), texture, false);
            return;
        case UiFill::Method::Radial:
            break;
    }
    // Clockwise from the top, in wedges of at most a quarter turn so that each is convex.
    const Vec2 centre = whole.Center();
    const float end = amount * 360.0f;
    constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
    // An amount of 0.6 ends at 216 degrees and gives three wedges: 0 to 90, 90 to 180 and 180 to
    // 216.
    for (float start = 0.0f; start < end; start += 90.0f) {
        const float stop = std::min(start + 90.0f, end);
        // Sine goes to x and cosine to y, so angle 0 points up and growing angles turn clockwise.
        const Vec2 s{std::sin(start * kRadians), std::cos(start * kRadians)};
        const Vec2 e{std::sin(stop * kRadians), std::cos(stop * kRadians)};
        // Clockwise of the start ray: s.y·px − s.x·py ≥ 0; anticlockwise of the end ray: the opposite.
        auto piece = Clip(scratch_, s.y, -s.x, -(s.y * centre.x - s.x * centre.y));
        // The constant terms make both lines pass through the centre. For the first full wedge the
        // two cuts keep x ≥ centre.x and then y ≥ centre.y, the top right quarter.
        piece = Clip(piece, -e.y, e.x, e.y * centre.x - e.x * centre.y);
        AddPolygon(piece, texture, false);
    }
}

void UiMeshBuilder::AddRect(const Rect& rect, const UvRect& uv, Color color, unsigned texture, UiFill fill) {
    AddFilled(rect, uv, color, texture, rect, fill);
}

void UiMeshBuilder::AddNineSlice(const Rect& rect, float border, float uvBorder, Color color,
                                 unsigned texture, UiFill fill, const UvRect& region) {
    // Half the shorter side is the limit, so opposite corners meet but never overlap. A 40×20 rect
    // with border 16 gets 10, and its middle row, now of zero height, is skipped by AddFilled.
    const float b = std::clamp(border, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    const float xs[4] = {rect.x, rect.x + b, rect.x + rect.width - b, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b, rect.y + rect.height - b, rect.y + rect.height};
    // Texture rows run from the top: v grows downwards, from the region's top (v1) to its bottom (v0).
    const float du = region.u1 - region.u0, dv = region.v0 - region.v1;
    const float us[4] = {region.u0, region.u0 + du * uvBorder, region.u1 - du * uvBorder, region.u1};
    // Listed from bottom to top to match ys. The default region with uvBorder 0.375 gives 1,
    // 0.625, 0.375, 0.
    const float vs[4] = {region.v0, region.v0 - dv * uvBorder, region.v1 + dv * uvBorder, region.v1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect cell{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            // Passing the full rect as the measure makes one fill line or sweep run across all
            // nine cells.
            AddFilled(cell, {us[column], vs[row], us[column + 1], vs[row + 1]}, color, texture, rect, fill);
        }
    }
}

// Take `first` from the vertex count before adding the element. The z parts of the turned axes are
// dropped, so a tilt out of the screen plane foreshortens the element; batches are unaffected
// because no vertex is added or moved within the list.
void UiMeshBuilder::RotateFrom(std::size_t first, Vec2 pivot, const Quat& rotation) {
    const Vec3 xAxis = rotation * Vec3{1, 0, 0};
    const Vec3 yAxis = rotation * Vec3{0, 1, 0};
    for (std::size_t i = first; i < vertices_.size(); ++i) {
        UiVertex& v = vertices_[i];
        const float dx = v.x - pivot.x, dy = v.y - pivot.y;
        v.x = pivot.x + xAxis.x * dx + yAxis.x * dy;
        v.y = pivot.y + xAxis.y * dx + yAxis.y * dy;
    }
}

void UiMeshBuilder::AddGlyph(const Rect& rect, const UvRect& uv, Color color, unsigned atlas) {
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    UiBatch& batch = BatchFor(atlas, true);
    const UiVertex a = Make(x0, y0, uv.u0, uv.v0, color), b = Make(x1, y0, uv.u1, uv.v0, color),
                   c = Make(x1, y1, uv.u1, uv.v1, color), d = Make(x0, y1, uv.u0, uv.v1, color);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    batch.vertexCount = vertices_.size() - batch.firstVertex;
}

}  // namespace platform
