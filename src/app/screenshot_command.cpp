#include "app/screenshot_command.h"

#include <iostream>
#include <string>

#include "app/play_command.h"
#include "platform/base/error.h"
#include "platform/render/demo_scene.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/time/headless_app.h"

namespace app {
namespace {

struct ScreenshotOptions {
    std::string size = "540x960";
    int frames = 60;
    std::string out = "screenshot.png";
    std::string fontDir;
};

ScreenshotOptions& Options() {
    static ScreenshotOptions options;
    return options;
}

}  // namespace

void AddScreenshotOptions(CLI::App& command) {
    ScreenshotOptions& o = Options();
    command.add_option("--size", o.size, "Picture size in pixels, WIDTHxHEIGHT (default 540x960)")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            return ParseSize(text, w, h) ? std::string()
                                         : "expected WIDTHxHEIGHT, e.g. 540x960, got '" + text + "'";
        });
    command
        .add_option("--frames", o.frames,
                    "Frames to run (1/60 s each) before the picture is taken (default 60)")
        ->check(CLI::PositiveNumber);
    command.add_option("--out", o.out, "PNG file to write (default screenshot.png)");
    command.add_option("--font-dir", o.fontDir, "Folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf");
}

int RunScreenshot(const AppOptions& options) {
    const ScreenshotOptions& shot = Options();
    int width = 0, height = 0;
    ParseSize(shot.size, width, height);
    try {
        platform::HeadlessApp app(options.seed);
        platform::BuildDemoScene(app.GetWorld());
        std::cout
            << "siegeball screenshot: the game's levels are not built yet; drawing the renderer demo scene"
            << (options.level >= 0 ? " instead of level " + std::to_string(options.level) : std::string())
            << "\n";
        platform::RendererSettings settings;
        settings.contentRoot = options.assetsDir;
        settings.fontDirectory = shot.fontDir;
        platform::OffscreenRenderer renderer(app.GetWorld(), width, height, settings);
        app.Step(shot.frames);
        renderer.ReadLastFrame().SavePng(shot.out);
        std::cout << "siegeball screenshot: wrote " << shot.out << " (" << width << "x" << height
                  << ", frame " << shot.frames << ")\n";
    } catch (const platform::Error& e) {
        std::cerr << "siegeball screenshot: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace app
