/*
 * Tracks stale shadow map tiles in two flag grids: `held_` lasts across frames, `draw_` covers the
 * current one. A frame runs `BeginFrame`, then the invalidations, then `Need` for the areas looked
 * up, then `Rects` for what to redraw. Invalidating after `Need` would miss tiles that should be
 * drawn this frame.
 */
#include "platform/render/shadow_damage.h"

#include <algorithm>

namespace platform {

// Rounds up, so a partial tile covers the remainder: a size of 1000 gives 1127 / 128 = 8 tiles a
// side.
ShadowDamage::ShadowDamage(int mapSize)
    : size_(mapSize),
      tiles_((mapSize + kTile - 1) / kTile),
      held_(static_cast<std::size_t>(tiles_ * tiles_)),
      draw_(held_.size()) {}

void ShadowDamage::BeginFrame() {
    std::fill(draw_.begin(), draw_.end(), 0);
    drawTiles_ = 0;
    rects_.clear();
}

void ShadowDamage::InvalidateAll() {
    std::fill(held_.begin(), held_.end(), 0);
}

bool ShadowDamage::TilesOf(const Rect& rect, Rect& tiles) const {
    const Rect on{std::max(rect.x0, 0), std::max(rect.y0, 0), std::min(rect.x1, size_),
                  std::min(rect.y1, size_)};
    if (on.Empty()) return false;
    // The start rounds down and the end up: texels 100 to 300 touch tiles 0 to 2, returned as [0,
    // 3).
    tiles = {on.x0 / kTile, on.y0 / kTile, (on.x1 + kTile - 1) / kTile, (on.y1 + kTile - 1) / kTile};
    return true;
}

void ShadowDamage::Invalidate(const Rect& rect) {
    Rect tiles;
    if (!TilesOf(rect, tiles)) return;
    for (int y = tiles.y0; y < tiles.y1; ++y) {
        for (int x = tiles.x0; x < tiles.x1; ++x) held_[static_cast<std::size_t>(y * tiles_ + x)] = 0;
    }
}

void ShadowDamage::Need(const Rect& rect) {
    Rect tiles;
    if (!TilesOf(rect, tiles)) return;
    for (int y = tiles.y0; y < tiles.y1; ++y) {
        for (int x = tiles.x0; x < tiles.x1; ++x) {
            const auto tile = static_cast<std::size_t>(y * tiles_ + x);
            if (held_[tile] != 0) continue;
            // Marked as held before it is drawn, so overlapping rectangles count a tile once. The
            // caller must therefore draw what `Rects` returns.
            held_[tile] = 1;
            draw_[tile] = 1;
            ++drawTiles_;
        }
    }
}

const std::vector<ShadowDamage::Rect>& ShadowDamage::Rects() {
    rects_.clear();
    if (drawTiles_ == 0) return rects_;
    if (static_cast<float>(drawTiles_) > kWholeShare * static_cast<float>(tiles_ * tiles_)) {
        // The whole map is redrawn, so tiles nobody asked for become valid too. With 256 tiles the
        // limit is 179.2, so 180 tiles get here.
        std::fill(held_.begin(), held_.end(), 1);
        rects_.push_back({0, 0, size_, size_});
        return rects_;
    }
    // The rectangles that reach the row below (by index): a run with the same columns grows one.
    std::vector<std::size_t>& below = below_;
    // Indices rather than pointers, because `rects_` may reallocate as it grows.
    std::vector<std::size_t>& reaching = reaching_;
    below.clear();
    for (int row = 0; row < tiles_; ++row) {
        reaching.clear();
        for (int column = 0; column < tiles_;) {
            if (draw_[static_cast<std::size_t>(row * tiles_ + column)] == 0) {
                ++column;
                continue;
            }
            int end = column;
            while (end < tiles_ && draw_[static_cast<std::size_t>(row * tiles_ + end)] != 0) ++end;
            const int x0 = column * kTile, x1 = std::min(end * kTile, size_);
            const int y1 = std::min((row + 1) * kTile, size_);
            auto grown = std::find_if(below.begin(), below.end(), [this, x0, x1](std::size_t i) {
                return rects_[i].x0 == x0 && rects_[i].x1 == x1;
            });
            // Only an exact column match grows, so no rectangle takes in a tile that was not
            // marked.
            if (grown != below.end()) {
                rects_[*grown].y1 = y1;
                reaching.push_back(*grown);
            } else {
                rects_.push_back({x0, row * kTile, x1, y1});
                reaching.push_back(rects_.size() - 1);
            }
            column = end;
        }
        std::swap(below, reaching);
    }
    return rects_;
}

long ShadowDamage::Texels() const {
    long texels = 0;
    for (const Rect& r : rects_) texels += r.Area();
    return texels;
}

}  // namespace platform
