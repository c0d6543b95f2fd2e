#include "platform/render/shadow_damage.h"

#include <algorithm>

namespace platform {

ShadowDamage::ShadowDamage(int mapSize)
    : size_(mapSize),
      tiles_((mapSize + kTile - 1) / kTile),
      dirty_(static_cast<std::size_t>(tiles_ * tiles_)) {}

void ShadowDamage::Clear() {
    std::fill(dirty_.begin(), dirty_.end(), 0);
    dirtyTiles_ = 0;
    rects_.clear();
}

void ShadowDamage::MarkAll() {
    std::fill(dirty_.begin(), dirty_.end(), 1);
    dirtyTiles_ = tiles_ * tiles_;
}

void ShadowDamage::Mark(const Rect& rect) {
    const Rect on{std::max(rect.x0, 0), std::max(rect.y0, 0), std::min(rect.x1, size_),
                  std::min(rect.y1, size_)};
    if (on.Empty()) return;
    const int x0 = on.x0 / kTile, y0 = on.y0 / kTile;
    const int x1 = (on.x1 + kTile - 1) / kTile, y1 = (on.y1 + kTile - 1) / kTile;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            std::uint8_t& tile = dirty_[static_cast<std::size_t>(y * tiles_ + x)];
            dirtyTiles_ += tile == 0 ? 1 : 0;
            tile = 1;
        }
    }
}

const std::vector<ShadowDamage::Rect>& ShadowDamage::Rects() {
    rects_.clear();
    if (dirtyTiles_ == 0) return rects_;
    if (static_cast<float>(dirtyTiles_) > kWholeShare * static_cast<float>(tiles_ * tiles_)) {
        rects_.push_back({0, 0, size_, size_});
        return rects_;
    }
    // The rectangles that reach the row below (by index): a run with the same columns grows one.
    std::vector<std::size_t>& below = below_;
    std::vector<std::size_t>& reaching = reaching_;
    below.clear();
    for (int row = 0; row < tiles_; ++row) {
        reaching.clear();
        for (int column = 0; column < tiles_;) {
            if (dirty_[static_cast<std::size_t>(row * tiles_ + column)] == 0) {
                ++column;
                continue;
            }
            int end = column;
            while (end < tiles_ && dirty_[static_cast<std::size_t>(row * tiles_ + end)] != 0) ++end;
            const int x0 = column * kTile, x1 = std::min(end * kTile, size_);
            const int y1 = std::min((row + 1) * kTile, size_);
            auto grown = std::find_if(below.begin(), below.end(), [this, x0, x1](std::size_t i) {
                return rects_[i].x0 == x0 && rects_[i].x1 == x1;
            });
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
