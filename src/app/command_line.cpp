#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/base/log.h"

namespace app {

int RunCommandLine(int argc, char** argv) {
    CLI::App cli{"Siegeball: a turn-based siege game"};
    cli.require_subcommand(0, 1);
    std::string logLevel = "log";
    cli.add_option("--log-level", logLevel, "Lowest log level shown: log, warning, error, off");
    auto* play = cli.add_subcommand("play", "Open the window and play from the saved level (default)");
    auto* sim = cli.add_subcommand("sim", "Play whole battles headless with a bot");
    auto* validate = cli.add_subcommand("validate", "Load and check all content");
    auto* screenshot = cli.add_subcommand("screenshot", "Render a level offscreen to a PNG");
    CLI11_PARSE(cli, argc, argv);
    platform::Log::SetLevel(logLevel);
    (void)play;
    if (sim->parsed() || validate->parsed() || screenshot->parsed()) {
        std::cerr << "siegeball: this command does not exist yet\n";
        return 2;
    }
    std::cerr << "siegeball: the game does not exist yet\n";
    return 2;
}

}  // namespace app
