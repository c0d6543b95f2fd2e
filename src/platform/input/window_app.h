#pragma once

#include <chrono>
#include <memory>

#include "platform/input/window.h"
#include "platform/input/window_events.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

namespace platform {

/// Runs a world in a window: each frame reads the window's events (pointer, keys, focus),
/// keeps the `Screen` service at the drawable size, runs `World::Frame` with the measured
/// frame time (the world clamps it to 0.1 s), which draws through the renderer, shows the
/// picture and paces to `World::Time().targetFrameRate` (vsync where the driver offers it,
/// 60 frames a second without either); frames that complete a scene load, or leave one to
/// complete in the next frame, are not held back. The game pauses while the window is
/// minimised or out of focus.
class WindowApp {
public:
    /// Opens the window and the renderer; throws `ApplicationError` when either fails.
    WindowApp(const WindowOptions& window, RendererSettings renderer = {});
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    World& GetWorld() { return world_; }
    Window& GetWindow() { return *window_; }
    Renderer& GetRenderer() { return *renderer_; }
    const WindowEvents& Events() const { return *events_; }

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
    Clock::time_point lastFrame_;
    Clock::time_point lastPresented_;
    StartUpTimes startUp_;
    bool started_ = false;
    bool quit_ = false;
};

}  // namespace platform
