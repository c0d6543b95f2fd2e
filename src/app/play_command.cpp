#include "app/play_command.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/battle_progress.h"
#include "app/game_session.h"
#include "app/play_timing.h"
#include "app/replay/battle_state_hash.h"
#include "app/replay/play_replays.h"
#include "app/replay/replay_folder.h"
#include "app/replay/replay_recorder.h"
#include "app/sim/battle_run.h"
#include "app/sim/bot.h"
#include "app/start_up_read_ahead.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/haptics/sdl_haptics_player.h"
#include "platform/input/display_probe.h"
#include "platform/input/input.h"
#include "platform/input/key.h"
#include "platform/input/window.h"
#include "platform/input/window_app.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"

namespace app {
namespace {

struct PlayOptions {
    std::string window = "540x960";
    bool fullscreen = false;
    long frames = 0;
    std::string fontDir;
    bool timing = false;
    bool noReplays = false;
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
    command.add_flag(
        "--no-replays", o.noReplays,
        "Keep no replays (by default every battle's is written to $XDG_STATE_HOME/siegeball/replays)");
}

/// The recorder of the run's replays; none with --no-replays.
std::unique_ptr<replay::ReplayRecorder> Replays(platform::World& world, const AppServices& services,
                                                replay::PlayReplays::Setup setup) {
    if (Options().noReplays) return nullptr;
    setup.folder = replay::ReplayFolder::Default();
    return replay::PlayReplays::Recorder(world, services.ContentRoot(), std::move(setup));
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

/// Quits the window when Escape goes down; the frame loop calls it like any component.
class EscapeQuits : public platform::Component {
public:
    explicit EscapeQuits(platform::WindowApp& app) : _app(&app) {}
    void Update() override {
        if (GetWorld().Service<platform::Input>().GetKeyDown(platform::Key::Escape)) _app->Quit();
    }

private:
    platform::WindowApp* _app;
};

/// A headless battle that has not ended after this much game time is given up.
constexpr double kHeadlessGameSeconds = 1800.0;

/// Without a display: the same game, headless, from the saved level (or `--level`), with the
/// aimer bot playing the player's side through pointer events, and the battle told on stdout
/// until it ends. Nothing is pressed on the end screens, so nothing is saved.
int PlayHeadless(AppServices& services, StartUpReadAhead& readAhead, const std::string& reason,
                 long maxFrames) {
    std::cout << "siegeball play: no display can be opened (" << reason << "); running headless instead\n";
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    services.Prepare(world);
    try {
        readAhead.HandTo(world);
    } catch (const std::exception& e) {
        std::cerr << "siegeball play: " << e.what() << "\n";
        return 1;
    }
    const AppOptions& options = services.Options();
    std::cout << "headless: level " << services.StartLevel() + 1 << " ("
              << (options.level >= 0 ? "--level " + std::to_string(options.level)
                                     : std::string("the saved one"))
              << "), seed " << services.Seed() << "; the aimer bot plays the player's side\n"
              << std::flush;
    GameSession session(world, services.ContentRoot(), services.Store(), services.Analytics(), nullptr,
                        options.level);
    world.CreateObjectIn(world.GameScene(), "Bot")
        .AddComponent<sim::Bot>()
        .Initialize(sim::Bot::Kind::Aimer, services.Seed());
    std::filesystem::path replayFile;
    replay::PlayReplays::Setup replays;
    replays.origin = "play-headless";
    replays.window = "headless";
    replays.note = false;
    replays.written = [&replayFile](const std::filesystem::path& file) { replayFile = file; };
    const std::unique_ptr<replay::ReplayRecorder> recorder = Replays(world, services, std::move(replays));
    BattleProgress progress(world, std::cout);
    long frames = 0;
    while (!progress.Ended() && (maxFrames <= 0 || frames < maxFrames) &&
           world.Time().time < kHeadlessGameSeconds) {
        app.Step(1);
        ++frames;
        if (!session.Failure().empty()) {
            std::cerr << "siegeball play: " << session.Failure() << "\n";
            return 1;
        }
        progress.Update();
    }
    // A battle stopped before its end is kept as far as it went.
    if (recorder && recorder->Current()) recorder->Finish("stuck");
    std::printf("t=%7.2fs  done after %ld frames", world.Time().time, frames);
    const bool stuck = !progress.Ended() && (maxFrames <= 0 || frames < maxFrames);
    if (stuck) {
        std::printf("; the battle has not ended after %.0f s of game time (%s phase)", kHeadlessGameSeconds,
                    sim::BattleRun::PhaseOf(sim::Bot::CameraState(world)).c_str());
    }
    std::printf("\n");
    if (!replayFile.empty()) std::printf("t=%7.2fs  replay: %s\n", world.Time().time, replayFile.c_str());
    std::printf("t=%7.2fs  hash %s\n", world.Time().time, replay::BattleStateHash::Of(world).c_str());
    return stuck ? 1 : 0;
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
    // Before SDL starts: the game's first scenes are read while it opens the window.
    StartUpReadAhead readAhead(services.ContentRoot(), services.StartLevel());
    // Kept while the window lives: SDL's video is started once, not once to look and once to open.
    const platform::DisplayProbe display;
    if (!display.Available()) return PlayHeadless(services, readAhead, display.Reason(), play.frames);
    // SDL's dummy driver opens no window and has no OpenGL: asked for, it means "no display".
    if (const char* driver = std::getenv("SDL_VIDEODRIVER");
        driver != nullptr && std::string(driver) == "dummy")
        return PlayHeadless(services, readAhead, "SDL_VIDEODRIVER=dummy opens no window", play.frames);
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
            timing->Detail(app.StartUp().window, app.StartUp().renderer, app.StartUp().warmUp);
            timing->Watch(app.GetWorld());
        }
        platform::World& world = app.GetWorld();
        services.Prepare(world);
        readAhead.HandTo(world);
        if (timing) timing->Step("content read ahead handed over");
        platform::SdlHapticsPlayer haptics;
        GameSession session(world, services.ContentRoot(), services.Store(), services.Analytics(), &haptics,
                            services.Options().level);
        world.CreateObjectIn(world.GameScene(), "Escape").AddComponent<EscapeQuits>(app);
        replay::PlayReplays::Setup replays;
        replays.origin = "play";
        replays.window = play.window;
        const std::unique_ptr<replay::ReplayRecorder> recorder = Replays(world, services, std::move(replays));
        if (timing) {
            timing->Step("scene built");
            RunTimed(app, play.frames, *timing);
        } else {
            app.Run(play.frames);
        }
        // A battle the window was closed on is kept as far as it went.
        if (recorder && recorder->Current()) recorder->Finish("abandoned");
        if (!session.Failure().empty()) {
            std::cerr << "siegeball play: " << session.Failure() << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        // The engine's errors, and whatever the reading ahead threw.
        std::cerr << "siegeball play: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace app
