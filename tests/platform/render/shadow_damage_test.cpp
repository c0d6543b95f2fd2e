#include "platform/render/shadow_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

using Rect = ShadowDamage::Rect;
constexpr int kTile = ShadowDamage::kTile;

struct DamageCase {
    std::string name;
    int mapSize;
    std::vector<Rect> marks;
    /// The tiles (column, row) that must be drawn again; empty with `whole` for the whole map.
    std::vector<std::pair<int, int>> tiles;
    bool whole = false;
    std::size_t maxRects = 0;  // at most this many rectangles (0: any)
};

bool Covers(const std::vector<Rect>& rects, int x, int y) {
    for (const Rect& r : rects) {
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    }
    return false;
}

// The rectangles cover exactly the tiles a mark touched (every texel of them, none beside),
// never twice, and stay few: runs of a row join the same run on the rows around them.
TEST(ShadowDamageTest, RectanglesCoverExactlyTheMarkedTilesOnce) {
    const int m = 1024;  // 8 × 8 tiles
    const std::vector<DamageCase> cases = {
        {"one texel", m, {{300, 300, 301, 301}}, {{2, 2}}, false, 1},
        {"across a tile corner", m, {{250, 250, 260, 260}}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, false, 1},
        {"two apart", m, {{0, 0, 10, 10}, {900, 900, 910, 910}}, {{0, 0}, {7, 7}}, false, 2},
        {"an L",
         m,
         {{0, 0, 3 * kTile, kTile}, {0, kTile, kTile, 3 * kTile}},
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}},
         false,
         2},
        {"off the map's edges",
         m,
         {{-50, -50, 20, 20}, {1000, 1000, 5000, 5000}},
         {{0, 0}, {7, 7}},
         false,
         2},
        {"wholly off the map", m, {{-300, 10, -200, 20}, {m, m, m + 10, m + 10}}, {}, false, 0},
        {"empty rect", m, {{500, 500, 500, 600}}, {}, false, 0},
        {"most of the map", m, {{0, 0, m, 6 * kTile}}, {}, true, 1},
        {"a map smaller than a tile", 100, {{90, 90, 200, 200}}, {{0, 0}}, false, 1},
        {"a map not a whole number of tiles", 300, {{260, 10, 270, 20}}, {{2, 0}}, false, 1},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShadowDamage damage(c.mapSize);
        damage.MarkAll();
        damage.Clear();
        for (const Rect& r : c.marks) damage.Mark(r);
        const std::vector<Rect> rects = damage.Rects();
        EXPECT_EQ(damage.LastRects().size(), rects.size());
        if (c.maxRects > 0) {
            EXPECT_LE(rects.size(), c.maxRects);
        }
        long expected = 0;
        for (int y = 0; y < c.mapSize; y += 7) {
            for (int x = 0; x < c.mapSize; x += 7) {
                const std::pair<int, int> tile{x / kTile, y / kTile};
                const bool marked =
                    c.whole || std::find(c.tiles.begin(), c.tiles.end(), tile) != c.tiles.end();
                ASSERT_EQ(Covers(rects, x, y), marked) << x << "," << y;
            }
        }
        for (const auto& [column, row] : c.tiles) {
            expected += static_cast<long>(std::min((column + 1) * kTile, c.mapSize) - column * kTile) *
                        (std::min((row + 1) * kTile, c.mapSize) - row * kTile);
        }
        if (c.whole) expected = static_cast<long>(c.mapSize) * c.mapSize;
        // Area adds up to the tiles' own: no texel is cleared and drawn twice.
        EXPECT_EQ(damage.Texels(), expected);
        for (const Rect& r : rects) {
            EXPECT_GE(r.x0, 0);
            EXPECT_GE(r.y0, 0);
            EXPECT_LE(r.x1, c.mapSize);
            EXPECT_LE(r.y1, c.mapSize);
        }
    }
}

TEST(ShadowDamageTest, ClearForgetsTheLastFramesDamage) {
    ShadowDamage damage(1024);
    damage.Mark({0, 0, 10, 10});
    EXPECT_EQ(damage.Rects().size(), 1u);
    damage.Clear();
    EXPECT_FALSE(damage.Any());
    EXPECT_TRUE(damage.LastRects().empty());
    EXPECT_TRUE(damage.Rects().empty());
    EXPECT_EQ(damage.Texels(), 0);
}

}  // namespace
}  // namespace platform
