/*
 * Checks that a LogCapture records what is logged while it exists and that nesting does not divert
 * entries: the inner capture sees two, the outer one all four.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"

namespace platform {
namespace {

TEST(LogCapture, RecordsLevelsWhileItLivesAndNestedCapturesBothSeeEntries) {
    LogCapture outer;
    Log::Info("starting level 3");
    {
        LogCapture inner;
        Log::Warning("slow frame");
        Log::Error("missing asset ball.json");
        EXPECT_EQ(inner.Entries().size(), 2u);
        EXPECT_TRUE(inner.Contains(LogLevel::Error, "ball.json"));
        EXPECT_FALSE(inner.Contains(LogLevel::Warning, "ball.json"));
    }
    Log::Info("level 3 ready");
    // Info entries carry LogLevel::Log; the second one came after the inner capture had ended.
    EXPECT_EQ(outer.Count(LogLevel::Log), 2);
    EXPECT_EQ(outer.Count(LogLevel::Warning, "slow"), 1);
    EXPECT_EQ(outer.Count(LogLevel::Error), 1);
    outer.Clear();
    EXPECT_TRUE(outer.Entries().empty());
}

}  // namespace
}  // namespace platform
