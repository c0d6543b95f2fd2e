#include "platform/render/shadow_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

using Rect = ShadowDamage::Rect;
constexpr int kTile = ShadowDamage::kTile;

bool Covers(const std::vector<Rect>& rects, int x, int y) {
    for (const Rect& r : rects) {
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    }
    return false;
}

/// Checks that `rects` cover exactly the tiles listed (every texel of them, none beside, none
/// twice) of a `mapSize`² map, or all of it with `whole`.
void ExpectTiles(ShadowDamage& damage, int mapSize, const std::vector<std::pair<int, int>>& tiles,
                 bool whole) {
    const std::vector<Rect>& rects = damage.LastRects();
    for (int y = 0; y < mapSize; y += 7) {
        for (int x = 0; x < mapSize; x += 7) {
            const std::pair<int, int> tile{x / kTile, y / kTile};
            const bool listed = whole || std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
            ASSERT_EQ(Covers(rects, x, y), listed) << x << "," << y;
        }
    }
    long expected = 0;
    for (const auto& [column, row] : tiles) {
        expected += static_cast<long>(std::min((column + 1) * kTile, mapSize) - column * kTile) *
                    (std::min((row + 1) * kTile, mapSize) - row * kTile);
    }
    if (whole) expected = static_cast<long>(mapSize) * mapSize;
    EXPECT_EQ(damage.Texels(), expected);  // adds up to the tiles' own: nothing drawn twice
    for (const Rect& r : rects) {
        EXPECT_GE(r.x0, 0);
        EXPECT_GE(r.y0, 0);
        EXPECT_LE(r.x1, mapSize);
        EXPECT_LE(r.y1, mapSize);
    }
}

struct DamageCase {
    std::string name;
    int mapSize;
    std::vector<Rect> stale;
    /// The tiles (column, row) drawn; with `whole`, the whole map.
    std::vector<std::pair<int, int>> tiles;
    bool whole = false;
    std::size_t maxRects = 0;  // at most this many rectangles (0: any)
};

// After a first frame that draws what is needed, a frame draws the tiles gone stale under it,
// as few rectangles (runs of a row join the same run on the rows around them).
TEST(ShadowDamageTest, DrawsExactlyTheStaleTilesOnceAsFewRectangles) {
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
        {"an empty rect", m, {{500, 500, 500, 600}}, {}, false, 0},
        {"nothing stale", m, {}, {}, false, 0},
        {"most of the map", m, {{0, 0, m, 6 * kTile}}, {}, true, 1},
        {"a map smaller than a tile", 100, {{90, 90, 200, 200}}, {{0, 0}}, false, 1},
        {"a map not a whole number of tiles", 300, {{260, 10, 270, 20}}, {{2, 0}}, false, 1},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect map{0, 0, c.mapSize, c.mapSize};
        ShadowDamage damage(c.mapSize);
        damage.BeginFrame();
        damage.Need(map);
        EXPECT_EQ(damage.Rects().size(), 1u);  // all stale at first: one rectangle
        damage.BeginFrame();
        for (const Rect& r : c.stale) damage.Invalidate(r);
        damage.Need(map);
        const std::vector<Rect> rects = damage.Rects();
        if (c.maxRects > 0) {
            EXPECT_LE(rects.size(), c.maxRects);
        }
        ExpectTiles(damage, c.mapSize, c.tiles, c.whole);
    }
}

// A stale tile nothing needs is left as it is, and drawn once something needs it; a tile drawn
// is not drawn again until it goes stale; a frame starts with nothing to draw.
TEST(ShadowDamageTest, StaleTilesWaitUntilSomethingNeedsThem) {
    const int m = 1024;
    ShadowDamage damage(m);
    damage.BeginFrame();
    damage.Need({0, 0, 200, 200});
    damage.Rects();
    ExpectTiles(damage, m, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, false);

    damage.BeginFrame();
    EXPECT_TRUE(damage.LastRects().empty());
    damage.Need({0, 0, 300, 100});
    damage.Rects();
    ExpectTiles(damage, m, {{2, 0}}, false);

    damage.BeginFrame();
    damage.Invalidate({0, 0, 10, 10});
    damage.Invalidate({900, 900, 910, 910});
    damage.Need({150, 150, 160, 160});  // a tile that holds the map
    EXPECT_TRUE(damage.Rects().empty());
    EXPECT_EQ(damage.Texels(), 0);

    damage.BeginFrame();
    damage.Need({0, 0, m, m});
    damage.Rects();
    // The two stale tiles and the 58 never drawn: 60 of 64, past the share drawn whole.
    ExpectTiles(damage, m, {}, true);

    // Drawn whole, every tile holds the map.
    damage.BeginFrame();
    damage.Need({0, 0, m, m});
    EXPECT_TRUE(damage.Rects().empty());

    damage.BeginFrame();
    damage.InvalidateAll();
    damage.Need({0, 0, 10, 10});
    damage.Rects();
    ExpectTiles(damage, m, {{0, 0}}, false);
}

}  // namespace
}  // namespace platform
