#include "app/play_command.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "app/demo_scene.h"
#include "app/play_timing.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/camera/camera_state_animator.h"
#include "platform/input/input.h"
#include "platform/input/window.h"
#include "platform/input/window_app.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"
#include "platform/ui/button.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_element.h"

namespace app {
namespace {

struct PlayOptions {
    std::string window = "540x960";
    bool fullscreen = false;
    long frames = 0;
    std::string fontDir;
    bool timing = false;
};

PlayOptions& Options() {
    static PlayOptions options;
    return options;
}

void AddTo(CLI::App& command) {
    PlayOptions& o = Options();
    o = {};  // a new parse starts from the defaults, not from the last one's values
    command
        .add_option("--window", o.window, "Window size in pixels, WIDTHxHEIGHT (default 540x960, portrait)")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            return ParseSize(text, w, h) ? std::string()
                                         : "expected WIDTHxHEIGHT, e.g. 540x960, got '" + text + "'";
        });
    command.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    command
        .add_option("--frames", o.frames, "Quit after this many frames (0: run until the window is closed)")
        ->check(CLI::NonNegativeNumber);
    command.add_option("--font-dir", o.fontDir, "Folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf");
    command.add_flag("--timing", o.timing,
                     "Log start-up times, each scene load's main-thread time and long frames, and the "
                     "frame times at the end");
}

/// Runs frames like `WindowApp::Run`, telling `timing` of each.
void RunTimed(platform::WindowApp& app, long maxFrames, PlayTiming& timing) {
    for (long frames = 0; !app.QuitRequested() && (maxFrames <= 0 || frames < maxFrames); ++frames) {
        const PlayTiming::Clock::time_point start = PlayTiming::Clock::now();
        app.RunFrame();
        timing.Frame(start, app.LastPresented());
    }
    timing.Summary();
}

/// Without a display: the same scene, headless, with a bot pressing the button, told on stdout.
/// The bot taps somewhere on the button, drawn from the world's random source, so the run's
/// seed decides what is printed.
int PlayHeadless(AppServices& services, const std::string& reason) {
    std::cout << "siegeball play: no display can be opened (" << reason << "); running headless instead\n";
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    services.Prepare(world);
    services.Analytics().Initialize();
    const DemoScene scene = BuildDemoScene(world);
    std::cout << "headless: seed " << services.Seed() << ", level " << services.StartLevel() << "\n";
    std::cout << "headless: the game's scenes are not built yet; running the renderer demo scene\n";
    auto seconds = [&] { return world.Time().time; };
    scene.button->Clicked.Subscribe(
        [&] { std::printf("t=%5.2fs  button 'Switch camera' clicked\n", seconds()); });
    scene.cameras->BlendCompleted.Subscribe([&](const std::string& state) {
        std::printf("t=%5.2fs  camera blend finished: now showing '%s'\n", seconds(), state.c_str());
    });
    platform::Input& input = world.Service<platform::Input>();
    for (int tap = 0; tap < 3; ++tap) {
        app.RunFor(tap == 0 ? 0.5 : 2.0);
        const platform::Rect button = scene.buttonElement->ScreenRect();
        const platform::Vec2 at{world.Random().Range(button.x, button.x + button.width),
                                world.Random().Range(button.y, button.y + button.height)};
        std::printf("t=%5.2fs  bot taps at (%.0f, %.0f)\n", seconds(), at.x, at.y);
        input.PushTap(at);
    }
    app.RunFor(2.0);
    std::printf("t=%5.2fs  done after %ld frames\n", seconds(), world.FrameCount());
    return 0;
}

}  // namespace

bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    try {
        std::size_t usedW = 0, usedH = 0;
        const int w = std::stoi(text.substr(0, x), &usedW);
        const int h = std::stoi(text.substr(x + 1), &usedH);
        if (usedW != x || usedH != text.size() - x - 1 || w <= 0 || h <= 0 || w > 16384 || h > 16384)
            return false;
        width = w;
        height = h;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void AddPlayOptions(CLI::App& command) {
    AddTo(command);
    if (CLI::App* parent = command.get_parent()) AddTo(*parent);
}

int RunPlay(AppServices& services) {
    const PlayOptions& play = Options();
    std::optional<PlayTiming> timing;
    if (play.timing) timing.emplace();
    std::string reason;
    if (!platform::Window::DisplayAvailable(&reason)) return PlayHeadless(services, reason);
    platform::WindowOptions window;
    ParseSize(play.window, window.width, window.height);
    window.fullscreen = play.fullscreen;
    platform::RendererSettings renderer;
    renderer.contentRoot = services.ContentRoot().string();
    renderer.fontDirectory = play.fontDir;
    try {
        platform::WindowApp app(window, renderer);
        if (timing) {
            timing->Step("window, OpenGL context and renderer");
            timing->Watch(app.GetWorld());
        }
        services.Prepare(app.GetWorld());
        services.Analytics().Initialize();
        BuildDemoScene(app.GetWorld());
        platform::Log::Info("The game's scenes are not built yet: showing the renderer demo scene");
        if (timing) {
            timing->Step("scene built");
            RunTimed(app, play.frames, *timing);
        } else {
            app.Run(play.frames);
        }
    } catch (const platform::Error& e) {
        std::cerr << "siegeball play: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace app
