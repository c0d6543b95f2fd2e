#include "core/saving/level_saver.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/storage/temp_dir.h"

namespace {

using Core::Saving::LevelSaver;
using platform::KeyValueStore;
using testsupport::TempDir;

TEST(LevelSaver, WithNothingSavedTheIndexIsZero) {
    TempDir dir;
    KeyValueStore store(dir.Path());
    store.SetInt("another key", 7);
    EXPECT_EQ(LevelSaver(store, "levelindex").GetLevelIndex(), 0);
}

TEST(LevelSaver, SavedIndexIsReadBackAsStoredAlsoByANewProcess) {
    // Indices outside any level list are kept as they are; the switcher decides about them.
    for (int index : {3, 0, -5, 1000, INT_MAX}) {
        TempDir dir;
        {
            KeyValueStore store(dir.Path());
            LevelSaver saver(store, "levelindex");
            saver.Save(index);
            EXPECT_EQ(saver.GetLevelIndex(), index);
        }
        // A later launch: a new store on the same folder.
        KeyValueStore store(dir.Path());
        EXPECT_EQ(LevelSaver(store, "levelindex").GetLevelIndex(), index);
        EXPECT_EQ(store.GetInt("levelindex", -1), index);  // under exactly that key
    }
}

TEST(LevelSaver, EachSaverKeepsToItsOwnKeyAndALaterSaveWins) {
    TempDir dir;
    KeyValueStore store(dir.Path());
    LevelSaver saver(store, "levelindex");
    LevelSaver other(store, "otherindex");
    saver.Save(3);
    other.Save(8);
    saver.Save(4);
    EXPECT_EQ(saver.GetLevelIndex(), 4);
    EXPECT_EQ(other.GetLevelIndex(), 8);

    // Clearing progress (the reset button deletes the key) brings the index back to 0.
    store.DeleteKey("levelindex");
    EXPECT_EQ(saver.GetLevelIndex(), 0);
    KeyValueStore reopened(dir.Path());
    EXPECT_EQ(LevelSaver(reopened, "levelindex").GetLevelIndex(), 0);
}

}  // namespace
