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

/// Reads "WIDTHxHEIGHT" (both positive); false when `text` is not of that form.
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace app
