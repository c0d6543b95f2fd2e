#pragma once

#include <filesystem>
#include <ostream>

#include <CLI/CLI.hpp>

#include "app/app_services.h"

namespace app {

/// Adds the "validate" sub-command's own options to `command`.
void AddValidateOptions(CLI::App& command);
/// Runs "siegeball validate"; returns the exit status.
int RunValidate(AppServices& services);
/// Checks every content file under `root`: one `file:JSON-pointer: message` line per fault on
/// `out`, a summary on `summary`. Returns 1 when anything is wrong, 0 otherwise.
int ValidateContent(const std::filesystem::path& root, std::ostream& out, std::ostream& summary);

}  // namespace app
