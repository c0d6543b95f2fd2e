#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

/// Which parts of the shadow map hold this frame's shadows and which a frame must draw, on a
/// grid of square tiles. A tile goes stale under a caster that moved, appeared or went (where
/// it was and where it is), and every tile does when the light's box changes. A frame draws
/// only the stale tiles that something on screen may look its shadow up in; the others wait
/// until something does.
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
    /// that a frame's drawing stays a handful of rectangles.
    static constexpr int kTile = 128;
    /// Past this share of tiles to draw the whole map is drawn in one go.
    static constexpr float kWholeShare = 0.7f;

    /// Every tile starts stale.
    explicit ShadowDamage(int mapSize);

    /// Starts a frame: nothing to draw yet.
    void BeginFrame();
    /// Every tile stale: the light's box changed.
    void InvalidateAll();
    /// The tiles `rect` touches (clamped to the map) stale.
    void Invalidate(const Rect& rect);
    /// The stale tiles `rect` touches are drawn this frame, and hold the map from then on.
    void Need(const Rect& rect);
    /// This frame's tiles to draw as few rectangles (runs along each row of tiles, joined with
    /// the same run on the row below), the whole map when most of it is to be drawn.
    const std::vector<Rect>& Rects();
    /// What the last `Rects` gave (none after `BeginFrame`).
    const std::vector<Rect>& LastRects() const { return rects_; }
    /// Texels the rectangles cover.
    long Texels() const;

private:
    /// The tiles `rect` touches, as [x0, x1) × [y0, y1) of tiles; false when none.
    bool TilesOf(const Rect& rect, Rect& tiles) const;

    int size_;
    int tiles_;                       // a side
    std::vector<std::uint8_t> held_;  // the tile holds the map as this frame's casters make it
    std::vector<std::uint8_t> draw_;  // the tile is drawn this frame
    int drawTiles_ = 0;
    std::vector<Rect> rects_;
    std::vector<std::size_t> below_, reaching_;  // scratch of `Rects`
};

}  // namespace platform
