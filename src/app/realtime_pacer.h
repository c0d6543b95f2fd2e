#pragma once

#include <chrono>

namespace app {

/// Paces headless frames to real time, as the window does: each headless frame is 1/60 s of
/// game time, so frame n is let end no sooner than n/60 s after the pacer was made. Off, it
/// lets every frame run at once.
class RealtimePacer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit RealtimePacer(bool on) : on_(on) {}
    /// Called after each frame: waits until that frame's time has come.
    void FrameDone();

private:
    using Clock = std::chrono::steady_clock;
    bool on_;
    long frames_ = 0;
    Clock::time_point start_ = Clock::now();
};

}  // namespace app
