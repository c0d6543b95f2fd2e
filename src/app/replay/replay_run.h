#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/replay/replay.h"
#include "platform/input/window.h"

namespace platform {
class WindowApp;
}

namespace app::replay {

/// How playing a replay again came out.
struct ReplayResult {
    /// The trail and the end were as recorded.
    bool matched = false;
    /// Game seconds into the battle of the first mark that differed (when not matched).
    double divergedAt = 0.0;
    std::string hash;
    std::string outcome;
    /// Game seconds of the battle played.
    double gameSeconds = 0.0;
    long ticks = 0;
    /// Why it could not be played at all (the game scene did not load, the game threw).
    std::string error;
};

/// Plays a replay again in a fresh world, headless or in a window.
class ReplayRun {
public:
    /// As fast as it goes, without drawing.
    static ReplayResult Headless(const std::filesystem::path& contentRoot, const Replay& replay);

    struct WindowSetup {
        platform::WindowOptions window;
        std::string fontDirectory;
        /// Ticks a displayed frame runs for each tick of real time: 1, 2, 4 or 8.
        int speed = 1;
        /// Starts paused.
        bool paused = false;
        /// Closes the window once the replay has reached its end (tests); otherwise it stays,
        /// with the game's end screen, until closed or Escape.
        bool closeAtEnd = false;
        /// Called after every displayed frame (tests drive and watch the window).
        std::function<void(platform::WindowApp&)> afterFrame;
        /// Told when the replay has come to its end or gone differently.
        std::function<void(const ReplayResult&)> atEnd;
    };
    /// Drawn in a window: Space pauses and goes on, the right arrow steps one tick (also while
    /// paused), Escape or closing the window stops.
    static ReplayResult Windowed(const std::filesystem::path& contentRoot, const Replay& replay,
                                 const WindowSetup& setup);
};

}  // namespace app::replay
