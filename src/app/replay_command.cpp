/*
 * Runs the "replay" sub-command: it reads a replay file, checks it against the installed content,
 * plays it headless or in a window, and turns the result into text and an exit status.
 * AddReplayOptions binds the command line to one static ReplayOptions, so it has to be called and
 * the line parsed before RunReplay reads them. Report does the wording for both ways of playing,
 * called directly after a headless run and through the atEnd callback from a window.
 */
#include "app/replay_command.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "app/option_checks.h"
#include "app/play_command.h"
#include "app/replay/content_digest.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_folder.h"
#include "app/replay/replay_run.h"
#include "platform/base/log.h"
#include "platform/input/display_probe.h"

namespace app {

namespace {

struct ReplayOptions {
    std::string file;
    bool headless = false;
    int speed = 1;
    bool force = false;
    bool paused = false;
    std::string window = "540x960";
    std::string fontDir;
};

// CLI11 keeps references to the bound variables and writes to them while parsing, so they must
// outlive AddReplayOptions; a function static does.
ReplayOptions& Options() {
    static ReplayOptions options;
    return options;
}

/// Why there is no window to play in; empty when there is one.
std::string NoWindow(const platform::DisplayProbe& display) {
    if (!display.Available()) return display.Reason();
    if (const char* driver = std::getenv("SDL_VIDEODRIVER");
        driver != nullptr && std::string(driver) == "dummy")
        return "SDL_VIDEODRIVER=dummy opens no window";
    return {};
}

// An error is told first, since the other fields mean little when the battle was not played. A
// match at 42.5 s prints "t=  42.50s" with the outcome and hash; a difference prints both sides,
// recorded and played.
void Report(const replay::Replay& recorded, const replay::ReplayResult& result) {
    if (!result.error.empty()) {
        std::printf("siegeball replay: the battle could not be played: %s\n", result.error.c_str());
        return;
    }
    if (result.matched) {
        std::printf("t=%7.2fs  %s, hash %s: as recorded\n", recorded.end.seconds, result.outcome.c_str(),
                    result.hash.c_str());
        return;
    }
    std::printf(
        "the replay went differently at t = %.2f s (recorded: %s, hash %s at t = %.2f s; played: %s, "
        "hash %s)\n",
        result.divergedAt, recorded.outcome.c_str(), recorded.end.hash.c_str(), recorded.end.seconds,
        result.outcome.c_str(), result.hash.c_str());
}

}  // namespace

void AddReplayOptions(CLI::App& command) {
    ReplayOptions& o = Options();
    // Clears values left by an earlier parse, because an option absent from the command line
    // leaves its variable untouched.
    o = {};
    command.add_option("file", o.file, "The replay file")->required();
    command.add_flag("--headless", o.headless, "Play it without a window, as fast as it goes");
    command.add_option("--speed", o.speed, "In the window: 1, 2, 4 or 8 times as fast (default 1)")
        ->check(CLI::IsMember({1, 2, 4, 8}));
    command.add_flag("--force", o.force, "Play a replay recorded with other content");
    command.add_flag("--paused", o.paused, "In the window: start paused (Space goes on)");
    command.add_option("--window", o.window, "Window size in pixels, WIDTHxHEIGHT (default 540x960)")
        ->check(OptionChecks::Size());
    command.add_option("--font-dir", o.fontDir, "Folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf");
}

int RunReplay(AppServices& services) {
    const ReplayOptions& o = Options();
    // The game's own log lines stay in the log file; the replay tells its own course.
    platform::Log::SetLevel("warning");
    replay::Replay recorded;
    try {
        recorded = replay::ReplayFile::Read(o.file);
    } catch (const replay::ReplayFileError& e) {
        std::cerr << "siegeball replay: " << e.what() << "\n";
        return 2;
    }
    try {
        replay::ReplayFile::CheckContent(recorded, o.file, replay::ContentDigest::Of(services.ContentRoot()));
    } catch (const replay::ReplayFileError& e) {
        std::cerr << "siegeball replay: " << e.what()
                  << (o.force ? "; playing it anyway (--force)" : "; --force plays it anyway") << "\n";
        // Different content can change how the battle goes, so it is refused with status 2 unless
        // forced. A different game version, below, is only mentioned.
        if (!o.force) return 2;
    }
    if (recorded.gameVersion != replay::ReplayFolder::GameVersion())
        std::cerr << "siegeball replay: recorded by version " << recorded.gameVersion
                  << " of the game, this is " << replay::ReplayFolder::GameVersion() << "\n";
    std::printf("replay: level %d, seed %llu, %zu input steps, %s until t = %.2f s, recorded by %s (%s)\n",
                recorded.level, static_cast<unsigned long long>(recorded.seed), recorded.steps.size(),
                recorded.outcome.c_str(), recorded.end.seconds, recorded.origin.c_str(),
                recorded.window.c_str());
    // Standard output may be buffered when it is not a terminal; flushing shows this line before
    // the battle is played.
    std::fflush(stdout);
    replay::ReplayResult result;
    const platform::DisplayProbe display;
    // With --headless the reason stays empty, so the message about a missing display is printed
    // only when a window was wanted. Without a display the replay still runs, just headless.
    const std::string noWindow = o.headless ? std::string() : NoWindow(display);
    if (o.headless || !noWindow.empty()) {
        if (!noWindow.empty())
            std::printf("no display can be opened (%s); playing it headless\n", noWindow.c_str());
        result = replay::ReplayRun::Headless(services.ContentRoot(), recorded);
    } else {
        replay::ReplayRun::WindowSetup setup;
        OptionChecks::ParseSize(o.window, setup.window.width, setup.window.height);
        setup.window.title = "Siegeball replay: level " + std::to_string(recorded.level);
        setup.fontDirectory = o.fontDir;
        setup.speed = o.speed;
        setup.paused = o.paused;
        // The reference to the recording is good for as long as it is needed: the callback is used
        // inside Windowed, while `recorded` lives until this function returns.
        setup.atEnd = [&recorded](const replay::ReplayResult& end) {
            Report(recorded, end);
            std::fflush(stdout);
        };
        try {
            result = replay::ReplayRun::Windowed(services.ContentRoot(), recorded, setup);
        } catch (const std::exception& e) {
            std::cerr << "siegeball replay: " << e.what() << "\n";
            return 2;
        }
        // The window was closed before the player had an outcome. The end callback has not run in
        // that case, so the message is printed here.
        if (result.outcome == "unfinished" && !result.matched) {
            std::printf("siegeball replay: stopped before its end\n");
            return 1;
        }
        return result.matched ? 0 : 1;
    }
    Report(recorded, result);
    // A battle that could not be played gives 2, to be told apart from one that went differently,
    // which gives 1.
    if (!result.error.empty()) return 2;
    return result.matched ? 0 : 1;
}

}  // namespace app
