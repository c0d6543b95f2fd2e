#pragma once

#include <CLI/CLI.hpp>

#include "app/app_options.h"

namespace app {

/// Adds the "sim" sub-command's own options to `command`.
void AddSimOptions(CLI::App& command);
/// Runs "siegeball sim"; returns the exit status.
int RunSim(const AppOptions& options);

}  // namespace app
