#pragma once

#include <CLI/CLI.hpp>

#include "app/app_options.h"

namespace app {

/// Adds the "play" sub-command's own options to `command`.
void AddPlayOptions(CLI::App& command);
/// Runs "siegeball play"; returns the exit status.
int RunPlay(const AppOptions& options);

}  // namespace app
