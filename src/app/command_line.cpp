/*
 * Turns the arguments into `AppOptions` and hands the run to one sub-command, whose return value
 * becomes the exit status. The order matters: the options hold their values only after the parse,
 * the log is set up next so that what follows is recorded, and the content is looked for before
 * `AppServices` is built on it.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/content_root.h"
#include "app/option_checks.h"
#include "app/play_command.h"
#include "app/screenshot_command.h"
#include "app/sim_command.h"
#include "app/validate_command.h"
#include "app/version.h"
#include "platform/base/log.h"

namespace app {
namespace {

/// Whether any place the game looks in holds its content; when none does, says where it looked.
bool ContentFound(const AppOptions& options, const std::string& command) {
    // The list is made once, so the message names exactly the places that were searched.
    const std::vector<ContentRoot::Place> places =
        ContentRoot::Places(options, ContentRoot::Surroundings::ForThisProcess());
    if (ContentRoot::Find(places)) return true;
    std::cerr << "siegeball " << command << ": " << ContentRoot::NotFoundMessage(places) << "\n";
    return false;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App cli{"Siegeball: a turn-based siege game. Without a sub-command it plays."};
    // At most one sub-command is accepted; none at all is allowed and ends in `RunPlay`.
    cli.require_subcommand(0, 1);
    cli.set_version_flag("--version", std::string("siegeball ") + Version::Text());
    AppOptions options;
    cli.add_option("--assets", options.assetsDir,
                   "Content root (default: $SIEGEBALL_ASSETS, else the installed content, else the "
                   "checkout's assets/)");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the saved progress (default: $XDG_DATA_HOME/siegeball)");
    // The extra callback runs only when a value is parsed, so `--seed 0` can be told from no seed
    // at all.
    cli.add_option("--seed", options.seed, "Seed for reproducible runs")
        ->check(OptionChecks::Seed())
        ->each([&](const std::string&) { options.seedGiven = true; });
    cli.add_option("--level", options.level, "Zero-based level to start at")
        ->check(OptionChecks::WholeNumber(0));
    cli.add_option("--log-level", options.logLevel, "Lowest log level shown: log, warning, error, off")
        ->check(CLI::IsMember({"log", "warning", "error", "off"}));
    cli.add_flag("--no-analytics", options.noAnalytics, "Turn the analytics client off");

    CLI::App* play = cli.add_subcommand("play", "Open the window and play from the saved level (default)");
    CLI::App* sim =
        cli.add_subcommand("sim", "Play whole battles headless with a bot; one JSON line per battle");
    CLI::App* validate =
        cli.add_subcommand("validate", "Load and check all content; exit status 1 on any fault");
    CLI::App* screenshot = cli.add_subcommand("screenshot", "Render a level offscreen to a PNG");
    // Lets a sub-command pass options it does not know up to the main parser, so `siegeball play
    // --seed 7` works like `siegeball --seed 7 play`.
    for (CLI::App* sub : {play, sim, validate, screenshot}) sub->fallthrough();
    AddPlayOptions(*play);
    AddSimOptions(*sim);
    AddValidateOptions(*validate);
    AddScreenshotOptions(*screenshot);

    // This macro returns from the function on a parse error, and also for `--help` and
    // `--version`, so such runs never reach the log file or the content check.
    CLI11_PARSE(cli, argc, argv);
    platform::Log::SetLevel(options.logLevel);
    // Every run keeps its own log next to the analytics, where a player can find it for a
    // report; runs side by side each write their own.
    AppServices::OpenLogFile();
    // Arguments are joined by plain spaces without quoting, so one that itself contains a space
    // looks like two in the log.
    std::string invocation = "siegeball";
    for (int i = 1; i < argc; ++i) invocation += std::string(" ") + argv[i];
    platform::Log::Info("Started: " + invocation);
    // A scene or template drawn on its own needs only its own files, not the game.
    const bool drawsOwnScene = screenshot->parsed() && screenshot->get_option("--scene")->count() > 0;
    // Only names the command in the error message; the dispatch below asks the parsers themselves.
    const std::string command =
        cli.get_subcommands().empty() ? "play" : cli.get_subcommands().front()->get_name();
    if (!drawsOwnScene && !ContentFound(options, command)) return 1;
    AppServices services(options);
    if (sim->parsed()) return RunSim(services);
    // `sim` has already returned here and `validate` is excluded, so the note is for runs that
    // show a level.
    if (!validate->parsed()) {
        if (const std::string note = services.StartLevelNote(); !note.empty()) platform::Log::Warning(note);
    }
    if (validate->parsed()) return RunValidate(services);
    if (screenshot->parsed()) return RunScreenshot(services);
    return RunPlay(services);
}

}  // namespace app
