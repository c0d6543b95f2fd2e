/*
 * Checks LevelStars against a key-value store in a temporary folder. Wins go in through Record,
 * and Best and the raw keys are read back, the first time through a second store on the same
 * folder, so the values must have reached the disk.
 */
#include "core/saving/level_stars.h"

#include <gtest/gtest.h>

#include "platform/storage/temp_dir.h"

namespace {

using Core::Saving::LevelStars;
using platform::KeyValueStore;
using testsupport::TempDir;

TEST(LevelStars, TheBestOfEachLevelIsKeptUnderItsOwnKeyAcrossLaunches) {
    TempDir dir;
    {
        KeyValueStore store(dir.Path());
        LevelStars stars(store);
        EXPECT_EQ(stars.Best(0), 0) << "never won";
        // Each win in turn: what it brought, and the best kept after it.
        struct Win {
            int level, stars, best;
        };
        // The last two rows pin the limits: 7 stars are kept as 3, and a win that brought 0 still
        // counts as 1.
        for (const Win win :
             {Win{0, 2, 2}, Win{0, 1, 2}, Win{0, 3, 3}, Win{4, 1, 1}, Win{4, 7, 3}, Win{9, 0, 1}}) {
            SCOPED_TRACE(win.level);
            EXPECT_EQ(stars.Record(win.level, win.stars), win.best);
            EXPECT_EQ(stars.Best(win.level), win.best);
        }
    }
    KeyValueStore store(dir.Path());
    EXPECT_EQ(store.GetInt("levelstars0", -1), 3);
    EXPECT_EQ(store.GetInt("levelstars4", -1), 3);
    EXPECT_EQ(store.GetInt("levelstars9", -1), 1);
    EXPECT_FALSE(store.HasKey("levelstars1"));
}

TEST(LevelStars, AValueOutsideOneToThreeCountsAsNoStarsAndIsReplacedByTheNextWin) {
    TempDir dir;
    KeyValueStore store(dir.Path());
    LevelStars stars(store);
    for (const int damaged : {0, -2, 4, 100}) {
        store.SetInt("levelstars2", damaged);
        EXPECT_EQ(stars.Best(2), 0) << damaged;
    }
    // The store still holds 100 here, so simply keeping the larger number would leave it; 1 wins
    // because 100 counts as 0.
    EXPECT_EQ(stars.Record(2, 1), 1);
    EXPECT_EQ(store.GetInt("levelstars2", -1), 1);
}

}  // namespace
