/*
 * Maps file extensions to check functions in one table shared by Register and Find.
 */
#include "platform/content/asset_file_checks.h"

#include <map>

namespace platform {
namespace {

// Built on first use, so Register also works during static initialisation.
std::map<std::string, AssetFileChecks::Check, std::less<>>& Checks() {
    static std::map<std::string, AssetFileChecks::Check, std::less<>> checks;
    return checks;
}

}  // namespace

bool AssetFileChecks::Register(std::string_view extension, Check check) {
    Checks()[std::string(extension)] = check;
    return true;
}

AssetFileChecks::Check AssetFileChecks::Find(const std::string& path) {
    // Includes the dot and keeps letter case: "a.WAV" misses a check for ".wav".
    const std::string extension = std::filesystem::path(path).extension().string();
    auto found = Checks().find(extension);
    return found != Checks().end() ? found->second : nullptr;
}

}  // namespace platform
