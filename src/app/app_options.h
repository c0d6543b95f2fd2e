/*
 * Carries plain option values; an empty `dataDir` or a negative `level` means none was given.
 */
#pragma once

#include <cstdint>
#include <string>

namespace app {

/// Options every sub-command shares.
struct AppOptions {
    std::string assetsDir;
    std::string dataDir;
    std::uint64_t seed = 0;
    // Lets a given seed of 0 count.
    bool seedGiven = false;
    int level = -1;
    std::string logLevel = "log";
    bool noAnalytics = false;
};

}  // namespace app
