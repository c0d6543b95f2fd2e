/*
 * Finds the content folder in two steps: `Places` lists the candidates in order, and `Find` takes
 * the first that holds the game scene file. The environment, the executable's path and the build's
 * source folder are read in `ForThisProcess` alone, so `Places` depends on nothing but its
 * arguments.
 */
#include "app/content_root.h"

#include <cstdlib>
#include <system_error>

#include "app/level_list.h"

namespace app {
namespace {

// Installed as /usr/games/siegeball with the content in /usr/share/games/siegeball.
constexpr const char* kInstalledFromExecutable = "../share/games/siegeball";

// With the error code, a missing or unreadable folder counts as a plain no instead of throwing,
// and the search goes on.
bool HoldsGameScene(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / LevelList::kGameScene, error);
}

}  // namespace

ContentRoot::Surroundings ContentRoot::Surroundings::ForThisProcess() {
    Surroundings around;
    if (const char* assets = std::getenv("SIEGEBALL_ASSETS")) around.environmentAssets = assets;
    std::error_code error;
    // If the link cannot be read the path stays empty, and `Places` then leaves out the installed
    // folder.
    around.executable = std::filesystem::read_symlink("/proc/self/exe", error);
#ifdef SIEGEBALL_SOURCE_ASSETS
    around.sourceAssets = SIEGEBALL_SOURCE_ASSETS;
#endif
    return around;
}

std::vector<ContentRoot::Place> ContentRoot::Places(const AppOptions& options, const Surroundings& around) {
    if (!options.assetsDir.empty()) return {{options.assetsDir, "--assets"}};
    if (!around.environmentAssets.empty()) return {{around.environmentAssets, "$SIEGEBALL_ASSETS"}};
    std::vector<Place> places;
    if (!around.executable.empty()) {
        // From `/usr/games/siegeball` this gives `/usr/share/games/siegeball`. The ".." is
        // resolved on the text alone, so the folder need not exist.
        places.push_back(
            {(around.executable.parent_path() / kInstalledFromExecutable).lexically_normal(), "installed"});
    }
    if (!around.sourceAssets.empty()) places.push_back({around.sourceAssets, "source tree"});
    return places;
}

std::optional<std::filesystem::path> ContentRoot::Find(const std::vector<Place>& places) {
    for (const Place& place : places) {
        if (HoldsGameScene(place.folder)) return place.folder;
    }
    return std::nullopt;
}

std::string ContentRoot::NotFoundMessage(const std::vector<Place>& places) {
    std::string message = std::string("no game content found: none of these folders holds ") +
                          LevelList::kGameScene + " (give the content folder with --assets DIR)";
    for (const Place& place : places) {
        message += "\n  " + place.folder.string() + " (" + place.reason + ")";
    }
    return message;
}

std::filesystem::path ContentRoot::Resolve(const AppOptions& options) {
    const std::vector<Place> places = Places(options, Surroundings::ForThisProcess());
    if (const auto found = Find(places)) return *found;
    // The list is empty when neither the executable nor a source tree is known, and `front` must
    // not be called then.
    return places.empty() ? std::filesystem::path{} : places.front().folder;
}

}  // namespace app
