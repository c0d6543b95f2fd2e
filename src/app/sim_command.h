#pragma once

#include <CLI/CLI.hpp>

#include "app/app_services.h"

namespace app {

/// Adds the "sim" sub-command's own options to `command`.
void AddSimOptions(CLI::App& command);
/// Runs "siegeball sim"; returns the exit status.
int RunSim(AppServices& services);

}  // namespace app
