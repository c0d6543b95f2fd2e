#include "app/validate_command.h"

#include <iostream>

namespace app {

void AddValidateOptions(CLI::App&) {}

int RunValidate(const AppOptions&) {
    std::cerr << "siegeball validate: not built yet\n";
    return 2;
}

}  // namespace app
