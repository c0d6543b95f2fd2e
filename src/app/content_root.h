#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app_options.h"

namespace app {

/// Where the game's content lives for a run, and where the game looked for it.
class ContentRoot {
public:
    /// One place the content may be, with what pointed the game there.
    struct Place {
        std::filesystem::path folder;
        std::string reason;  ///< "--assets", "$SIEGEBALL_ASSETS", "installed", "source tree"
    };

    /// What the executable knows of its surroundings; `ForThisProcess` reads the real ones.
    struct Surroundings {
        std::string environmentAssets;       ///< $SIEGEBALL_ASSETS, empty when unset
        std::filesystem::path executable;    ///< the running executable's own path
        std::filesystem::path sourceAssets;  ///< the checkout's assets/, empty in a package
        static Surroundings ForThisProcess();
    };

    /// The places to look, in order: `--assets`, then `$SIEGEBALL_ASSETS` (either one, when
    /// given, is the only place looked in: a folder named on purpose is never passed over),
    /// else the installed folder next to the executable, then the checkout's `assets/`.
    static std::vector<Place> Places(const AppOptions& options, const Surroundings& around);

    /// The first place that holds the game scene, or nothing.
    static std::optional<std::filesystem::path> Find(const std::vector<Place>& places);

    /// The message for a run that found no content: every place looked in, one a line.
    static std::string NotFoundMessage(const std::vector<Place>& places);

    /// The content root of this run: the first place holding the game scene, else the first
    /// place looked in (so that the load reports what is missing there).
    static std::filesystem::path Resolve(const AppOptions& options);
};

}  // namespace app
