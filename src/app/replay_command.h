#pragma once

#include <CLI/CLI.hpp>

#include "app/app_services.h"

namespace app {

/// Adds the "replay" sub-command's options to `command`.
void AddReplayOptions(CLI::App& command);
/// Runs "siegeball replay FILE": 0 when the battle went as recorded, 1 when it went
/// differently, 2 when the file cannot be played (unreadable, damaged, other content).
int RunReplay(AppServices& services);

}  // namespace app
