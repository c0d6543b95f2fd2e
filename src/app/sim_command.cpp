#include "app/sim_command.h"

#include <iostream>

namespace app {

void AddSimOptions(CLI::App&) {}

int RunSim(AppServices&) {
    std::cerr << "siegeball sim: not built yet\n";
    return 2;
}

}  // namespace app
