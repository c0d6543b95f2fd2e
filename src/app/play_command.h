#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "app/app_services.h"

namespace app {

/// Adds the "play" sub-command's own options to `command`. Since playing is also what the
/// bare command does, they are offered there too (`siegeball --window 720x1280`).
void AddPlayOptions(CLI::App& command);
/// Runs "siegeball play" with the run's services; returns the exit status.
int RunPlay(AppServices& services);

}  // namespace app
