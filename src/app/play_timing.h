#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/base/event.h"

namespace platform {
class World;
struct SceneLoadTiming;
}  // namespace platform

namespace app {

/// What `siegeball play --timing` logs: how long start-up took, from the start of the process
/// to the first frame on screen, step by step, and to the game on screen (the frame after the
/// first scenes asked for have loaded and started); for every scene load, the main thread's share of
/// it and the frames around it (the longest, and how many went over 33 ms); and, at the end,
/// the frame times of the whole run. Lines start with "timing:".
class PlayTiming {
public:
    using Clock = std::chrono::steady_clock;

    /// A frame longer than this shows as a stutter (two refreshes at 60 Hz).
    static constexpr double kLongFrameMs = 33.0;

    PlayTiming();
    ~PlayTiming();
    PlayTiming(const PlayTiming&) = delete;
    PlayTiming& operator=(const PlayTiming&) = delete;

    /// Milliseconds since the process started (the kernel's start time of the process; its
    /// clock ticks are 10 ms apart on most systems, so the figure is as coarse).
    double SinceProcessStart() const;
    /// Logs a start-up step that has just ended.
    void Step(const std::string& name);
    /// Logs the parts of opening the window: the window and its OpenGL context, the renderer,
    /// the renderer's warm-up draw (milliseconds).
    void Detail(double windowMs, double rendererMs, double warmUpMs) const;
    /// Logs the load figures of every scene `world` loads from now on.
    void Watch(platform::World& world);
    /// A frame that began at `start` was shown at `shown`. The first one shows the window; the
    /// one after the first load's objects started shows the game.
    void Frame(Clock::time_point start, Clock::time_point shown);
    /// Logs the frame times of the run so far.
    void Summary() const;

private:
    struct Load {
        std::string path;
        double mainThreadMs = 0;
        double longestFrameMs = 0;
        int frames = 0;
        int longFrames = 0;
        /// Frames still to watch after the load completed (its objects start in the next one).
        int framesAfter = 0;
    };
    void OnLoad(const platform::SceneLoadTiming& timing);
    void EndLoad(const Load& load) const;

    Clock::time_point created_;
    double processAgeAtCreation_;
    Clock::time_point lastStep_;
    bool firstFrameShown_ = false;
    bool gameShown_ = false;
    std::vector<double> frameMs_;
    Clock::time_point lastFrameStart_{};
    platform::World* world_ = nullptr;
    platform::SubscriptionToken loadToken_ = 0;
    std::vector<Load> loads_;
};

}  // namespace app
