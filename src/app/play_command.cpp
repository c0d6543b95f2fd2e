#include "app/play_command.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/battle_progress.h"
#include "app/game_session.h"
#include "app/option_checks.h"
#include "app/play_timing.h"
#include "app/realtime_pacer.h"
#include "app/replay/battle_state_hash.h"
#include "app/replay/play_replays.h"
#include "app/replay/replay_folder.h"
#include "app/replay/replay_recorder.h"
#include "app/settings_binding.h"
#include "app/sim/battle_run.h"
#include "app/sim/bot.h"
#include "app/start_up_read_ahead.h"
#include "app/stop_signals.h"
#include "core/game_environment.h"
#include "core/settings/game_settings.h"
#include "platform/audio/audio_service.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/haptics/sdl_haptics_player.h"
#include "platform/input/display_probe.h"
#include "platform/input/gamepads.h"
#include "platform/input/input.h"
#include "platform/input/key.h"
#include "platform/input/pointer_cursor.h"
#include "platform/input/window.h"
#include "platform/input/window_app.h"
#include "platform/scene/world.h"
#include "platform/storage/settings_file.h"
#include "platform/time/headless_app.h"

namespace app {
namespace {

struct PlayOptions {
    std::string window = "540x960";
    bool fullscreen = false;
    bool windowGiven = false;
    long frames = 0;
    std::string fontDir;
    bool timing = false;
    bool realtime = false;
    bool mute = false;
    bool debug = false;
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
        ->check(OptionChecks::Size())
        ->each([&o](const std::string&) { o.windowGiven = true; });
    command.add_flag("--fullscreen", o.fullscreen,
                     "Fill the screen (for this run; --window runs in a window; neither is saved)");
    command
        .add_option("--frames", o.frames, "Quit after this many frames (0: run until the window is closed)")
        ->check(OptionChecks::WholeNumber(0, std::numeric_limits<long>::max()));
    command.add_option("--font-dir", o.fontDir, "Folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf");
    command.add_flag("--mute", o.mute, "Play without sound (no sound device is opened)");
    command.add_flag("--realtime", o.realtime,
                     "Without a display: run the frames at the pace of real time, as the window does, "
                     "so that the sound comes out as a player would hear it");
    command.add_flag("--debug", o.debug,
                     "Show the debug overlay: frame rate, heap, restart, skip and reset-progress buttons");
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

/// The text broken at spaces into lines of at most `width` characters (a longer word stands
/// on a line of its own), for a box that does not wrap.
std::string Wrapped(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t lineLength = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::size_t length = end - at;
        if (lineLength > 0 && lineLength + 1 + length > width) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out.append(text, at, length);
        lineLength += length;
        at = end + 1;
    }
    return out;
}

/// Runs the window's frames until it is closed, `maxFrames` ran (when positive) or the game
/// cannot go on (content that failed to load); with `timing`, timed.
void RunWindow(platform::WindowApp& app, long maxFrames, PlayTiming* timing, const GameSession& session) {
    for (long frames = 0; !app.QuitRequested() && (maxFrames <= 0 || frames < maxFrames); ++frames) {
        const PlayTiming::Clock::time_point start = PlayTiming::Clock::now();
        app.RunFrame();
        if (timing) timing->Frame(start, app.LastPresented());
        if (!session.Failure().empty()) break;
    }
    if (timing) timing->Summary();
}

/// A headless battle that has not ended after this much game time is given up.
constexpr double kHeadlessGameSeconds = 1800.0;
/// The longest the last sounds of a real-time headless run are let ring out after it ends.
constexpr double kRingOutSeconds = 3.0;

/// Turns the world's sound on, unless `--mute`; the device opens with the first sound.
platform::AudioService& StartSound(platform::World& world, bool mute) {
    platform::AudioService& audio = world.Service<platform::AudioService>();
    audio.SetMuted(mute);
    audio.SetOutputEnabled(true);
    return audio;
}

/// Lets the sounds still playing end (the win stinger after the last frame), up to a limit.
void RingOut(const platform::AudioService& audio) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kRingOutSeconds);
    while (audio.PlayingCount() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

/// Without a display: the same game, headless, from the saved level (or `--level`), with the
/// aimer bot playing the player's side through pointer events, and the battle told on stdout
/// until it ends. Nothing is pressed on the end screens, so nothing is saved.
int PlayHeadlessGame(AppServices& services, StartUpReadAhead& readAhead, const PlayOptions& play) {
    const long maxFrames = play.frames;
    // SIGINT and SIGTERM end the run as closing the window ends the windowed one; in place
    // before the first line is printed, so that whoever reads it may stop the run.
    const StopSignals stop;
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    services.Prepare(world);
    readAhead.HandTo(world);
    const AppOptions& options = services.Options();
    std::cout << "headless: level " << services.StartLevel() + 1 << " ("
              << (options.level >= 0 ? "--level " + std::to_string(options.level)
                                     : std::string("the saved one"))
              << "), seed " << services.Seed() << "; the aimer bot plays the player's side\n"
              << std::flush;
    world.Service<Core::GameEnvironment>().ShowDebugOverlay = Options().debug;
    GameSession session(world, services.ContentRoot(), services.Store(), services.Analytics(), nullptr,
                        options.level);
    world.CreateObjectIn(world.GameScene(), "Bot")
        .AddComponent<sim::Bot>()
        .Initialize(sim::Bot::Kind::Aimer, services.Seed());
    platform::AudioService& audio = StartSound(world, play.mute);
    std::filesystem::path replayFile;
    replay::PlayReplays::Setup replays;
    replays.origin = "play-headless";
    replays.window = "headless";
    replays.note = false;
    replays.written = [&replayFile](const std::filesystem::path& file) { replayFile = file; };
    const std::unique_ptr<replay::ReplayRecorder> recorder = Replays(world, services, std::move(replays));
    BattleProgress progress(world, std::cout);
    RealtimePacer pacer(play.realtime);
    long frames = 0;
    while (!progress.Ended() && (maxFrames <= 0 || frames < maxFrames) &&
           world.Time().time < kHeadlessGameSeconds && StopSignals::Received() == 0) {
        app.Step(1);
        ++frames;
        pacer.FrameDone();
        if (!session.Failure().empty()) {
            std::cerr << "siegeball play: " << session.Failure() << "\n";
            return 1;
        }
        progress.Update();
    }
    // A battle stopped before its end is kept as far as it went.
    if (recorder && recorder->Current()) recorder->Finish("stuck");
    std::printf("t=%7.2fs  done after %ld frames", world.Time().time, frames);
    int status = 0;
    if (const int signal = StopSignals::Received(); signal != 0) {
        std::printf("; stopped by signal %d (%s)", signal, strsignal(signal));
    } else if (!progress.Ended() && (maxFrames <= 0 || frames < maxFrames)) {
        std::printf("; the battle has not ended after %.0f s of game time (%s phase)", kHeadlessGameSeconds,
                    sim::BattleRun::PhaseOf(world).c_str());
        status = 1;
    }
    std::printf("\n");
    if (!replayFile.empty()) std::printf("t=%7.2fs  replay: %s\n", world.Time().time, replayFile.c_str());
    std::printf("t=%7.2fs  hash %s\n", world.Time().time, replay::BattleStateHash::Of(world).c_str());
    std::fflush(stdout);
    if (play.realtime) RingOut(audio);
    return status;
}

/// As `PlayHeadlessGame`, saying first why there is no window; what the engine throws (a
/// content root that is no folder, the reading ahead) ends the run as it ends the window's.
int PlayHeadless(AppServices& services, StartUpReadAhead& readAhead, const std::string& reason,
                 const PlayOptions& play) {
    std::cout << "siegeball play: no display can be opened (" << reason << "); running headless instead\n";
    try {
        return PlayHeadlessGame(services, readAhead, play);
    } catch (const std::exception& e) {
        std::cout << std::flush;
        std::cerr << "siegeball play: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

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
    if (!display.Available()) return PlayHeadless(services, readAhead, display.Reason(), play);
    // SDL's dummy driver opens no window and has no OpenGL: asked for, it means "no display".
    if (const char* driver = std::getenv("SDL_VIDEODRIVER");
        driver != nullptr && std::string(driver) == "dummy")
        return PlayHeadless(services, readAhead, "SDL_VIDEODRIVER=dummy opens no window", play);
    // The player's settings, where the command line's window choice wins for this run.
    platform::SettingsFile settingsFile(platform::SettingsFile::DefaultDirectory());
    Core::Settings::SettingsOverrides overrides;
    overrides.mute = play.mute;
    if (play.fullscreen) {
        overrides.fullscreen = true;
    } else if (play.windowGiven) {
        overrides.fullscreen = false;
    }
    Core::Settings::GameSettings settings(&settingsFile, overrides);
    platform::WindowOptions window;
    OptionChecks::ParseSize(play.window, window.width, window.height);
    window.fullscreen = settings.Fullscreen();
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
        platform::AudioService& audio = StartSound(world, play.mute);
        platform::SdlHapticsPlayer haptics;
        // Vibrations go to the controller being played with.
        haptics.SetControllerSource([&world] { return world.Service<platform::Gamepads>().InUse(); });
        SettingsBinding binding(settings, &app.GetWindow(), &audio);
        world.Service<Core::GameEnvironment>().DebugOverlayForTheRun = play.debug;
        world.Service<Core::GameEnvironment>().ShowDebugOverlay = play.debug || settings.DebugBar();
        GameSession session(world, services.ContentRoot(), services.Store(), services.Analytics(), &haptics,
                            services.Options().level);
        auto& environment = world.Service<Core::GameEnvironment>();
        environment.Settings = &settings;
        environment.Quit = [&app] { app.Quit(); };
        world.CreateObjectIn(world.GameScene(), "PointerCursor").AddComponent<platform::PointerCursor>();
        replay::PlayReplays::Setup replays;
        replays.origin = "play";
        replays.window = play.window;
        const std::unique_ptr<replay::ReplayRecorder> recorder = Replays(world, services, std::move(replays));
        if (timing) timing->Step("scene built");
        RunWindow(app, play.frames, timing ? &*timing : nullptr, session);
        // A battle the window was closed on is kept as far as it went.
        if (recorder && recorder->Current()) recorder->Finish("abandoned");
        if (const std::string failure = session.Failure(); !failure.empty()) {
            std::cerr << "siegeball play: " << failure << "\n";
            // The player may have started the game from a desktop, with no terminal to read.
            app.GetWindow().ShowError("Siegeball", "The game cannot go on:\n\n" + Wrapped(failure, 72));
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
