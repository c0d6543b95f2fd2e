#pragma once

namespace platform {

/// The clocks of one world. Game time is scaled by `timeScale` (0 pauses); real time is not.
struct GameTime {
    /// Game seconds since the start of the world.
    double time = 0.0;
    /// Game seconds of the current frame (scaled).
    float deltaTime = 0.0f;
    /// Real seconds of the current frame.
    float unscaledDeltaTime = 0.0f;
    /// Real seconds since the world started.
    double realtimeSinceStartup = 0.0;
    /// Length of one physics step in game seconds.
    float fixedDeltaTime = 0.02f;
    /// Game seconds at the start of the current physics step.
    double fixedTime = 0.0;
    float timeScale = 1.0f;
    /// The game's own pause (a menu over the game): while set, game time stands still
    /// whatever `timeScale` says, no timed sequence resumes (not even one waiting for a frame),
    /// and `timeScale` is left alone for whoever else owns it.
    bool paused = false;
    /// Whether game time stands still this frame, for any reason.
    bool Stopped() const { return paused || timeScale == 0.0f; }
    /// Most physics steps one frame may run; the rest of a long frame is dropped.
    int maxFixedStepsPerFrame = 8;
    /// Frames per second the window loop paces to; -1 runs unpaced (vsync only).
    int targetFrameRate = -1;
    /// Frames completed so far.
    long frameCount = 0;
};

}  // namespace platform
