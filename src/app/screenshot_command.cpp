#include "app/screenshot_command.h"

#include <iostream>

namespace app {

void AddScreenshotOptions(CLI::App&) {}

int RunScreenshot(const AppOptions&) {
    std::cerr << "siegeball screenshot: not built yet\n";
    return 2;
}

}  // namespace app
