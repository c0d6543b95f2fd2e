/*
 * Turns clock readings into log lines about start-up, scene loads and frames. The constructor ties
 * the steady clock to the age of the process, so later moments can be given from process start.
 * After Watch, the loader's reports and the frame calls meet in one open load record: OnLoad adds
 * costs to it, while Frame counts frames against it and closes it once loading has settled. Frame
 * also keeps each duration for Summary.
 */
#include "app/play_timing.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"

namespace app {
namespace {

double Ms(PlayTiming::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The age of this process: now on the boot clock less the start time the kernel keeps for
// it (field 22 of /proc/self/stat, in clock ticks since boot). Zero where that cannot be read.
double ProcessAgeMs() {
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name (field 2) is in parentheses and may hold spaces: count from its end.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // The text after the parenthesis begins at field 3, so nineteen reads, 3 to 21, leave field 22
    // next.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return 0;
    timespec now{};
    // This clock also counts time spent suspended, as the kernel's start time does;
    // CLOCK_MONOTONIC would fall short after a sleep.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    const double startMs = static_cast<double>(startTicks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return std::max(0.0, nowMs - startMs);
}

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Sorts its own copy, so the caller's values keep their order. Picks the nearest rank without
// interpolating: 200 values at 0.99 give 197.51, hence index 197; four values at 0.5 give index 2,
// the upper of the middle two.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

// Members are initialised in the order they are declared, so `created_` must stay declared before
// `lastStep_`, which copies it.
PlayTiming::PlayTiming()
    : created_(Clock::now()), processAgeAtCreation_(ProcessAgeMs()), lastStep_(created_) {
    platform::Log::Info("timing: process start to the command line read: " + Fixed(processAgeAtCreation_) +
                        " ms");
}

PlayTiming::~PlayTiming() = default;

double PlayTiming::SinceProcessStart() const {
    return processAgeAtCreation_ + Ms(Clock::now() - created_);
}

void PlayTiming::Step(const std::string& name) {
    const Clock::time_point now = Clock::now();
    platform::Log::Info("timing: " + name + ": " + Fixed(Ms(now - lastStep_)) + " ms (" +
                        Fixed(SinceProcessStart()) + " ms since process start)");
    // `now` was taken before logging, so the time spent on the log line counts towards the next
    // step and no gap is lost.
    lastStep_ = now;
}

void PlayTiming::Detail(double windowMs, double rendererMs, double warmUpMs) const {
    platform::Log::Info("timing: of that, the window and its OpenGL context " + Fixed(windowMs) +
                        " ms, the renderer " + Fixed(rendererMs) + " ms, its warm-up draw " +
                        Fixed(warmUpMs) + " ms");
}

void PlayTiming::Watch(platform::World& world) {
    world_ = &world;
    // The world dies before this object: the subscription goes with its loader.
    world.Service<platform::ContentLoader>().LoadTimed.Subscribe(
        [this](const platform::SceneLoadTiming& timing) { OnLoad(timing); });
}

void PlayTiming::OnLoad(const platform::SceneLoadTiming& timing) {
    // A record is added only when there is none, so `loads_` holds one at most. Scenes that finish
    // while it is open share it, with names joined and times summed.
    if (loads_.empty()) loads_.push_back({});
    Load& load = loads_.back();
    if (!load.path.empty()) load.path += ", ";
    load.path += timing.debugName;
    load.mainThreadMs += timing.waitMs + timing.buildMs + timing.callbackMs;
    // The new objects start in the frame after.
    load.framesAfter = 2;
    platform::Log::Info("timing: scene '" + timing.debugName + "' loaded: parse " + Fixed(timing.parseMs) +
                        " ms on a worker; main thread " +
                        Fixed(timing.waitMs + timing.buildMs + timing.callbackMs) + " ms (waiting " +
                        Fixed(timing.waitMs) + ", building " + Fixed(timing.buildMs) + ", completion " +
                        Fixed(timing.callbackMs) + ")");
}

void PlayTiming::Frame(Clock::time_point start, Clock::time_point shown) {
    const double ms = Ms(shown - start);
    frameMs_.push_back(ms);
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        const double sinceStart = processAgeAtCreation_ + Ms(shown - created_);
        platform::Log::Info("timing: first frame: " + Fixed(ms) + " ms; on screen " + Fixed(sinceStart) +
                            " ms after process start");
    }
    const bool pending = world_ != nullptr && world_->Service<platform::ContentLoader>().PendingLoads() > 0;
    // Opening the record while a load is still under way lets the frames before its completion
    // count too.
    if (pending && loads_.empty()) loads_.push_back({});
    if (loads_.empty()) return;
    Load& load = loads_.back();
    ++load.frames;
    load.longestFrameMs = std::max(load.longestFrameMs, ms);
    if (ms > kLongFrameMs) ++load.longFrames;
    // The record stays open while a load is pending or no completion has been reported. After
    // that, the 2 set by OnLoad drops to 1 on the first settled frame and to 0 on the second,
    // which closes it. Another scene finishing in between sets it back to 2.
    if (pending || load.framesAfter == 0 || --load.framesAfter > 0) return;
    // Must come before the clear, because `load` refers to an element of that vector.
    EndLoad(load);
    loads_.clear();
    if (gameShown_) return;
    // The first frame on screen is only the window; the game shows once its scenes are in.
    gameShown_ = true;
    platform::Log::Info("timing: the game on screen " + Fixed(processAgeAtCreation_ + Ms(shown - created_)) +
                        " ms after process start (its first scenes loaded)");
}

void PlayTiming::EndLoad(const Load& load) const {
    platform::Log::Info("timing: load of " + (load.path.empty() ? std::string("nothing") : load.path) +
                        ": main thread " + Fixed(load.mainThreadMs) + " ms; " + std::to_string(load.frames) +
                        " frames while loading, the longest " + Fixed(load.longestFrameMs) + " ms, " +
                        std::to_string(load.longFrames) + " over " + Fixed(kLongFrameMs) + " ms");
}

void PlayTiming::Summary() const {
    // With no frames, max_element would return end(), which must not be dereferenced.
    if (frameMs_.empty()) return;
    platform::Log::Info("timing: " + std::to_string(frameMs_.size()) + " frames: median " +
                        Fixed(Percentile(frameMs_, 0.5)) + " ms, p99 " + Fixed(Percentile(frameMs_, 0.99)) +
                        " ms, longest " + Fixed(*std::max_element(frameMs_.begin(), frameMs_.end())) + " ms");
}

}  // namespace app
