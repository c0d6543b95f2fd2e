/*
 * Checks how LevelProgress picks the starting level from the saved index and how its reset button
 * clears that index. Both tests use a real key-value store in a temporary directory, with
 * LevelSaver between the store and LevelProgress, so they can look at the stored key directly as
 * well as at the answer.
 */
#include "core/level_switch/level_progress.h"

#include <gtest/gtest.h>

#include "core/saving/level_saver.h"
#include "platform/base/log.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/temp_dir.h"

namespace {

using Core::LevelSwitch::LevelProgress;
using Core::Saving::LevelSaver;
using platform::KeyValueStore;
using platform::LogLevel;

// With three levels the valid indices are 0 to 2, so 2 is accepted while 3, 7 and -1 fall back to
// 0 with a warning. With no levels even the default 0 names nothing, which is why the unsaved last
// row warns too.
TEST(LevelProgress, StartsAtTheSavedLevelOrAtLevelZeroWhenItNamesNoLevel) {
    struct Case {
        bool saved;
        int index;
        int levels;
        int start;
        bool warned;
    };
    for (const Case& c : {Case{false, 0, 3, 0, false}, Case{true, 0, 3, 0, false}, Case{true, 2, 3, 2, false},
                          Case{true, 3, 3, 0, true}, Case{true, 7, 3, 0, true}, Case{true, -1, 3, 0, true},
                          Case{false, 0, 0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved << " index " << c.index << " of " << c.levels);
        // A new directory for each row keeps one row's saved index out of the next.
        testsupport::TempDir dir;
        KeyValueStore store(dir.Path());
        LevelSaver saver(store, "levelindex");
        if (c.saved) saver.Save(c.index);
        platform::LogCapture capture;
        EXPECT_EQ(LevelProgress(saver).StartLevelIndex(c.levels), c.start);
        EXPECT_EQ(capture.Count(LogLevel::Warning, "Starting at level 0"), c.warned ? 1 : 0);
        // The saved value itself is left as it was; the next win overwrites it.
        EXPECT_EQ(store.HasKey("levelindex"), c.saved);
    }
}

TEST(LevelProgress, ResetButtonClearsTheSavedIndexForThisAndLaterLaunches) {
    testsupport::TempDir dir;
    {
        // This store lives in an inner scope so that it is gone before the directory is opened
        // again; the later reads then stand for a new launch.
        KeyValueStore store(dir.Path());
        // An unrelated key shows that the reset removes one key and does not empty the store.
        store.SetInt("another key", 9);
        LevelSaver saver(store, "levelindex");
        saver.Save(2);
        LevelProgress progress(saver);
        progress.OnSavingResetPressed();
        EXPECT_EQ(saver.GetLevelIndex(), 0);
        EXPECT_FALSE(store.HasKey("levelindex"));
        progress.OnSavingResetPressed();  // nothing saved: harmless
    }
    KeyValueStore reopened(dir.Path());
    EXPECT_FALSE(reopened.HasKey("levelindex"));
    EXPECT_EQ(reopened.GetInt("another key"), 9);
    LevelSaver saver(reopened, "levelindex");
    EXPECT_EQ(LevelProgress(saver).StartLevelIndex(3), 0);
}

}  // namespace
