#include "platform/input/window_app.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/camera/screen.h"
#include "platform/content/content_loader.h"

namespace platform {

WindowApp::WindowApp(const WindowOptions& window, RendererSettings renderer) {
    auto lap = [last = Clock::now()]() mutable {
        const Clock::time_point now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        return ms;
    };
    Renderer::PrefetchFonts(renderer.fontDirectory);
    window_ = std::make_unique<Window>(window);
    renderer.dialect = window_->Dialect();
    SyncScreenSize();
    startUp_.window = lap();
    renderer_ = std::make_unique<Renderer>(world_, std::move(renderer));
    startUp_.renderer = lap();
    // Before the first frame: the game's first frames would otherwise build the driver's code.
    renderer_->WarmUp();
    startUp_.warmUp = lap();
    events_ = std::make_unique<WindowEvents>(world_, window_->Id(), [this] {
        return PointerMapping{window_->Size(), window_->DrawableSize()};
    });
}

WindowApp::~WindowApp() {
    // The scene goes while the renderer's world is still whole; GL objects before the context.
    events_.reset();
    renderer_.reset();
}

void WindowApp::SyncScreenSize() {
    const PixelSize drawable = window_->DrawableSize();
    if (drawable.width <= 0 || drawable.height <= 0) return;  // minimised on some systems
    Screen& screen = world_.Service<Screen>();
    if (screen.Width() != drawable.width || screen.Height() != drawable.height) {
        screen.SetSize(drawable.width, drawable.height);
    }
}

void WindowApp::Pace(Clock::time_point frameStart) {
    int rate = world_.Time().targetFrameRate;
    if (rate <= 0 && !window_->VsyncOn()) rate = 60;
    // A minimised window shows nothing: a few frames a second keep it responsive.
    if (events_->Pause().Paused()) rate = rate <= 0 ? 20 : std::min(rate, 20);
    if (rate <= 0) return;
    std::this_thread::sleep_until(
        frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate)));
}

void WindowApp::RunFrame() {
    const Clock::time_point start = Clock::now();
    const float delta = started_ ? std::chrono::duration<float>(start - lastFrame_).count() : 1.0f / 60.0f;
    lastFrame_ = start;
    started_ = true;
    const ContentLoader& loader = world_.Service<ContentLoader>();
    const std::size_t loadsBefore = loader.CompletedLoads();
    events_->Poll();
    SyncScreenSize();
    int ticks = tickPlan_ ? tickPlan_(delta) : TicksDue(delta);
    // A frame that follows a scene load at once runs its tick without waiting for it to fall due.
    if (hurry_ && ticks == 0 && !tickPlan_) {
        ticks = 1;
        owedSeconds_ = 0.0;
    }
    hurry_ = false;
    if (ticks <= 0) renderer_->Render();
    for (int i = 0; i < ticks; ++i) {
        renderer_->SetDrawing(i + 1 == ticks);
        if (beforeTick_) beforeTick_();
        world_.Frame(kTick);
    }
    renderer_->SetDrawing(true);
    window_->SwapBuffers();
    lastPresented_ = Clock::now();
    // A scene asked for completes in the next frame, and one completed starts its objects in
    // the next: those frames follow at once, so that the scene shows as soon as it is built.
    if (loader.PendingLoads() > 0 || loader.CompletedLoads() != loadsBefore) {
        hurry_ = true;
        return;
    }
    Pace(start);
}

int WindowApp::TicksDue(float realSeconds) {
    owedSeconds_ += std::clamp(static_cast<double>(realSeconds), 0.0, 0.1);
    // Rounded, so that a frame a little short of a tick still runs one: at 60 frames a second
    // nearly every frame runs exactly one tick.
    const int ticks = static_cast<int>(std::floor(owedSeconds_ / kTick + 0.5));
    if (ticks > kMaxTicksPerFrame) {
        owedSeconds_ = 0.0;
        return kMaxTicksPerFrame;
    }
    owedSeconds_ -= ticks * static_cast<double>(kTick);
    return ticks;
}

long WindowApp::Run(long maxFrames) {
    long frames = 0;
    while (!QuitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        RunFrame();
        ++frames;
    }
    return frames;
}

}  // namespace platform
