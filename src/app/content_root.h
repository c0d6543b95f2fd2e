#pragma once

#include <filesystem>

#include "app/app_options.h"

namespace app {

/// Where the game's content lives for a run.
class ContentRoot {
public:
    /// `--assets` when given; otherwise the installed folder next to the executable
    /// (`<prefix>/share/siegeball/assets`) when there is one, else the source tree's `assets/`.
    static std::filesystem::path Resolve(const AppOptions& options);
};

}  // namespace app
