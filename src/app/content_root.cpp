/*
 * Tries the candidate folders in order, ending with the path compiled in as
 * SIEGEBALL_SOURCE_ASSETS.
 */
#include "app/content_root.h"

#include <system_error>

namespace app {
namespace {

// An executable at /usr/bin/siegeball gives /usr/share/siegeball/assets; an unreadable link gives
// an empty path, which Resolve skips.
std::filesystem::path InstalledAssets() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return executable.parent_path().parent_path() / "share/siegeball/assets";
}

}  // namespace

std::filesystem::path ContentRoot::Resolve(const AppOptions& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    const std::filesystem::path installed = InstalledAssets();
    std::error_code error;
    if (!installed.empty() && std::filesystem::is_directory(installed, error)) return installed;
    return SIEGEBALL_SOURCE_ASSETS;
}

}  // namespace app
