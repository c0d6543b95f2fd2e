#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/input/window.h"
#include "platform/input/window_events.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

namespace platform {

/// Runs a world in a window: each displayed frame reads the window's events (pointer, keys,
/// focus), keeps the `Screen` service at the drawable size, runs as many game ticks as the
/// real time since the last frame holds (each a `World::Frame` of exactly `kTick`, as headless
/// runs have them, so that the game's course does not depend on the frame rate; at most
/// `kMaxTicksPerFrame`, the rest of a long frame is dropped), draws only in the last of them,
/// shows the picture and paces to `World::Time().targetFrameRate` (vsync where the driver
/// offers it, 60 frames a second without either); frames that complete a scene load, or leave
/// one to complete in the next frame, are not held back. The game pauses while the window is
/// minimised or out of focus.
class WindowApp {
public:
    /// Game time of one tick: the headless frame.
    static constexpr float kTick = 1.0f / 60.0f;
    static constexpr int kMaxTicksPerFrame = 6;

    /// Opens the window and the renderer; throws `ApplicationError` when either fails.
    WindowApp(const WindowOptions& window, RendererSettings renderer = {});
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    World& GetWorld() { return world_; }
    Window& GetWindow() { return *window_; }
    Renderer& GetRenderer() { return *renderer_; }
    const WindowEvents& Events() const { return *events_; }
    WindowEvents& Events() { return *events_; }

    /// Decides how many ticks each displayed frame runs, given the real seconds since the last
    /// frame, in place of keeping up with real time (a replay paused, stepped or sped up). With
    /// 0 the frame draws the world as it stands.
    void SetTickPlan(std::function<int(float realSeconds)> plan) { tickPlan_ = std::move(plan); }
    /// Called before each tick's `World::Frame`.
    void SetBeforeTick(std::function<void()> hook) { beforeTick_ = std::move(hook); }
    /// The ticks that keep game time with `realSeconds` more of real time, the part of a tick
    /// left over carried to the next frame (within half a tick either way).
    int TicksDue(float realSeconds);

    /// Runs frames until the window is closed or `Quit` is called, or `maxFrames` ran (when
    /// positive); returns the number of frames run.
    long Run(long maxFrames = 0);
    /// One whole frame, paced.
    void RunFrame();
    /// When the last frame's picture was handed to the window (before the pacing wait).
    std::chrono::steady_clock::time_point LastPresented() const { return lastPresented_; }
    /// How long making this took, in milliseconds, part by part.
    struct StartUpTimes {
        double window = 0;    // SDL, the window, the OpenGL context (EGL and the driver)
        double renderer = 0;  // its shaders, the fonts, the sprite atlas
        double warmUp = 0;    // the renderer's warm-up draw
    };
    const StartUpTimes& StartUp() const { return startUp_; }
    /// Ends `Run` after the current frame.
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_ || events_->QuitRequested(); }

private:
    using Clock = std::chrono::steady_clock;
    void SyncScreenSize();
    void Pace(Clock::time_point frameStart);

    World world_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<WindowEvents> events_;
    std::function<int(float)> tickPlan_;
    std::function<void()> beforeTick_;
    double owedSeconds_ = 0.0;
    bool hurry_ = false;
    Clock::time_point lastFrame_;
    Clock::time_point lastPresented_;
    StartUpTimes startUp_;
    bool started_ = false;
    bool quit_ = false;
};

}  // namespace platform
