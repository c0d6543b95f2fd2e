#pragma once

#include <CLI/CLI.hpp>

#include "app/app_options.h"

namespace app {

/// Adds the "screenshot" sub-command's own options to `command`.
void AddScreenshotOptions(CLI::App& command);
/// Runs "siegeball screenshot"; returns the exit status.
int RunScreenshot(const AppOptions& options);

}  // namespace app
