#include "platform/services/stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/services/manual_clock.h"
#include "platform/services/steady_clock.h"

namespace {

using platform::ManualClock;
using platform::Stopwatch;

TEST(Stopwatch, AddsUpRunningIntervalsOnly) {
    ManualClock clock;
    clock.Advance(100.0);  // the clock's origin is not the stopwatch's
    Stopwatch watch(clock);
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedSeconds(), 0.0);

    clock.Advance(5.0);
    EXPECT_EQ(watch.ElapsedSeconds(), 0.0);  // not started yet
    watch.Start();
    clock.Advance(1.5);
    EXPECT_EQ(watch.ElapsedSeconds(), 1.5);
    watch.Start();  // already running: the interval goes on from where it began
    clock.Advance(0.5);
    EXPECT_EQ(watch.ElapsedSeconds(), 2.0);

    watch.Stop();
    clock.Advance(10.0);
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedSeconds(), 2.0);
    watch.Stop();
    EXPECT_EQ(watch.ElapsedSeconds(), 2.0);

    watch.Start();  // resumes
    clock.Advance(0.25);
    EXPECT_EQ(watch.ElapsedSeconds(), 2.25);

    watch.Restart();
    EXPECT_TRUE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedSeconds(), 0.0);
    clock.Advance(3.0);
    EXPECT_EQ(watch.ElapsedSeconds(), 3.0);

    watch.Reset();
    clock.Advance(1.0);
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedSeconds(), 0.0);
}

TEST(Stopwatch, OnTheSteadyClockMeasuresSeconds) {
    // The watch's own readings fall between these, so its interval lies between the inner
    // and the outer span: seconds, neither milliseconds nor clock ticks, nor another clock.
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    Stopwatch watch(platform::SteadyClock::Shared());
    const auto before = Clock::now();
    watch.Start();
    const auto started = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto stopping = Clock::now();
    watch.Stop();
    const auto after = Clock::now();
    EXPECT_GE(watch.ElapsedSeconds(), seconds(stopping - started));
    EXPECT_LE(watch.ElapsedSeconds(), seconds(after - before));
}

}  // namespace
