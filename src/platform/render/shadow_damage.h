#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

/// Which parts of the shadow map must be drawn again this frame, on a grid of square tiles:
/// the tiles under a caster that moved, appeared or went (where it was and where it is), or
/// every tile when the whole map is stale. The map keeps its other texels from earlier frames.
class ShadowDamage {
public:
    /// Texels [x0, x1) × [y0, y1) of the map.
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
        bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };

    /// Tiles of this many texels a side: small enough to follow a few moving blocks, big enough
    /// that a frame's damage stays a handful of rectangles.
    static constexpr int kTile = 128;
    /// Past this share of dirty tiles the whole map is drawn in one go.
    static constexpr float kWholeShare = 0.7f;

    explicit ShadowDamage(int mapSize);

    /// Nothing to draw again.
    void Clear();
    /// The whole map.
    void MarkAll();
    /// The tiles `rect` touches (clamped to the map).
    void Mark(const Rect& rect);
    bool Any() const { return dirtyTiles_ > 0; }
    /// The dirty tiles as few rectangles (runs along each row of tiles, joined with the same run
    /// on the row below), the whole map when most of it is dirty.
    const std::vector<Rect>& Rects();
    /// What the last `Rects` gave (none after `Clear`).
    const std::vector<Rect>& LastRects() const { return rects_; }
    /// Texels the rectangles cover.
    long Texels() const;

private:
    int size_;
    int tiles_;  // a side
    std::vector<std::uint8_t> dirty_;
    int dirtyTiles_ = 0;
    std::vector<Rect> rects_;
    std::vector<std::size_t> below_, reaching_;  // scratch of `Rects`
};

}  // namespace platform
