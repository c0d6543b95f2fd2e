#pragma once

#include <CLI/CLI.hpp>

#include "app/app_services.h"

namespace app {

/// Adds the "screenshot" sub-command's own options to `command`.
void AddScreenshotOptions(CLI::App& command);
/// Runs "siegeball screenshot"; returns the exit status. The picture is written to a
/// temporary file beside the target and renamed over it, so a reader never sees half a PNG.
int RunScreenshot(AppServices& services);

}  // namespace app
