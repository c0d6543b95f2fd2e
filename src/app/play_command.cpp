#include "app/play_command.h"

#include <iostream>

namespace app {

void AddPlayOptions(CLI::App&) {}

int RunPlay(const AppOptions&) {
    std::cerr << "siegeball play: not built yet\n";
    return 2;
}

}  // namespace app
