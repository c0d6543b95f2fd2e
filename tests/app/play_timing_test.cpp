#include "app/play_timing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/time/headless_app.h"

namespace {

using app::PlayTiming;
using platform::LogCapture;
using platform::LogLevel;
using namespace std::chrono_literals;

// The figures come from the frames it is told of: a load is watched from the frame it is asked
// in to the frame after the one it completes in, and its long frames are counted.
TEST(PlayTimingTest, LogsStartUpTheFirstFrameAndEachLoadWithItsLongFrames) {
    LogCapture log;
    PlayTiming timing;
    EXPECT_TRUE(log.Contains(LogLevel::Log, "timing: process start to the command line read"));
    EXPECT_GT(timing.SinceProcessStart(), 0.0);
    timing.Step("window");
    EXPECT_TRUE(log.Contains(LogLevel::Log, "timing: window: "));
    timing.Detail(40.25, 12.0, 30.5);
    EXPECT_TRUE(
        log.Contains(LogLevel::Log,
                     "timing: of that, the window and its OpenGL context 40.2 ms, the renderer 12.0 ms, "
                     "its warm-up draw 30.5 ms"));

    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    timing.Watch(world);
    const PlayTiming::Clock::time_point t0 = PlayTiming::Clock::now();
    timing.Frame(t0, t0 + 20ms);
    EXPECT_EQ(log.Count(LogLevel::Log, "timing: first frame: 20.0 ms"), 1);

    auto& loader = world.Service<platform::ContentLoader>();
    loader.SetContentRoot(std::string(SIEGEBALL_TEST_DATA) + "/content/good");
    loader.LoadSceneAsync({"scenes/small.json"}, 0, [](const platform::SceneLoadResult&) {});
    timing.Frame(t0, t0 + 10ms);  // asked for in this frame
    app.Step(2);                  // completes in the frame after the one it is asked in
    EXPECT_EQ(log.Count(LogLevel::Log, "timing: scene 'scenes/small.json' loaded"), 1);
    timing.Frame(t0, t0 + 40ms);
    EXPECT_EQ(log.Count(LogLevel::Log, "timing: load of"), 0) << "its objects start in the next frame";
    EXPECT_EQ(log.Count(LogLevel::Log, "timing: the game on screen"), 0);
    timing.Frame(t0, t0 + 35ms);
    EXPECT_EQ(log.Count(LogLevel::Log, "timing: load of scenes/small.json"), 1);
    EXPECT_EQ(log.Count(LogLevel::Log, "timing: the game on screen"), 1);
    EXPECT_EQ(log.Count(LogLevel::Log, "3 frames while loading, the longest 40.0 ms, 2 over 33.0 ms"), 1);

    // Frames without a load are not counted in one; a later load is not the game's start.
    timing.Frame(t0, t0 + 50ms);
    EXPECT_EQ(log.Count(LogLevel::Log, "timing: load of"), 1);
    loader.LoadSceneAsync({"scenes/small.json"}, 0, [](const platform::SceneLoadResult&) {});
    timing.Frame(t0, t0 + 5ms);
    app.Step(2);
    timing.Frame(t0, t0 + 5ms);
    timing.Frame(t0, t0 + 5ms);
    EXPECT_EQ(log.Count(LogLevel::Log, "timing: load of scenes/small.json"), 2);
    EXPECT_EQ(log.Count(LogLevel::Log, "timing: the game on screen"), 1);
    timing.Summary();
    EXPECT_EQ(log.Count(LogLevel::Log, "timing: 8 frames: median 20.0 ms, p99 50.0 ms, longest 50.0 ms"), 1);
    EXPECT_EQ(log.Count(LogLevel::Log, "timing: first frame"), 1);
}

}  // namespace
