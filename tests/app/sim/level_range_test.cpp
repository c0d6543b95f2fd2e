/*
 * Checks that LevelRange::Parse turns a text and a pack size into 1-based level numbers, or throws
 * platform::ArgumentError.
 */
#include "app/sim/level_range.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/error.h"

namespace {

using app::sim::LevelRange;

TEST(LevelRange, NamesLevelsAsThePlayerNumbersThem) {
    struct Case {
        std::string text;
        std::vector<int> levels;
    };
    // Both ends of a range count, so "4-4" is level 4 alone.
    for (const Case& c :
         {Case{"all", {1, 2, 3, 4}}, Case{"3", {3}}, Case{"2-4", {2, 3, 4}}, Case{"4-4", {4}}}) {
        EXPECT_EQ(LevelRange::Parse(c.text, 4), c.levels) << c.text;
    }
}

TEST(LevelRange, RefusesWhatNamesNoLevel) {
    // "5" and "1-5" are well formed but pass the pack's 4 levels; "3-2" runs backwards.
    for (const char* text : {"0", "5", "3-2", "1-5", "", "-", "2-", "a", "1,2", "-1", "1e3", "9999999"}) {
        EXPECT_THROW(LevelRange::Parse(text, 4), platform::ArgumentError) << text;
    }
}

TEST(LevelRange, ALevelPastThePackNamesThePacksSize) {
    // Caught by hand because EXPECT_THROW would not show the message.
    try {
        LevelRange::Parse("31", 30);
        FAIL() << "level 31 of 30 accepted";
    } catch (const platform::ArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find("the pack has 30 levels"), std::string::npos) << e.what();
    }
    EXPECT_EQ(LevelRange::Parse("1-30", 30).size(), 30u);
}

}  // namespace
