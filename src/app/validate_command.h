#pragma once

#include <CLI/CLI.hpp>

#include "app/app_options.h"

namespace app {

/// Adds the "validate" sub-command's own options to `command`.
void AddValidateOptions(CLI::App& command);
/// Runs "siegeball validate"; returns the exit status.
int RunValidate(const AppOptions& options);

}  // namespace app
