/*
 * Builds the paths of replay files and clears out old ones; it writes no file itself. NewFile puts
 * the time first in the name, and Prune relies on that: it sorts the paths as text and takes the
 * front as the oldest.
 */
#include "app/replay/replay_folder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/version.h"
#include "platform/storage/xdg_directories.h"

namespace app::replay {

namespace {

constexpr const char* kExtension = ".replay";

}  // namespace

std::filesystem::path ReplayFolder::Default() {
    return platform::XdgDirectories::StateDir() / "replays";
}

std::filesystem::path ReplayFolder::NewFile(const std::filesystem::path& folder, const Replay& replay) {
    // Shared by all calls in the process, so two battles that end in the same second still get
    // different names.
    static std::atomic<int> count{0};
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    char name[160];
    std::snprintf(name, sizeof name, "%s-%d-%02d-level-%02d%s", stamp, static_cast<int>(::getpid()), ++count,
                  replay.level, kExtension);
    return folder / name;
}

// The same level and seed give the same path: level 3 with seed 42 is "level-03-seed-42.replay".
std::filesystem::path ReplayFolder::SimFile(const std::filesystem::path& folder, const Replay& replay) {
    char name[96];
    std::snprintf(name, sizeof name, "level-%02d-seed-%llu%s", replay.level,
                  static_cast<unsigned long long>(replay.seed), kExtension);
    return folder / name;
}

void ReplayFolder::Prune(const std::filesystem::path& folder, int keep) {
    std::vector<std::filesystem::path> replays;
    std::error_code error;
    // A folder that cannot be opened lists as empty, so nothing is removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && entry.path().extension() == kExtension)
            replays.push_back(entry.path());
    }
    if (static_cast<int>(replays.size()) <= keep) return;
    std::sort(replays.begin(), replays.end());
    // With 52 files and a `keep` of 50 the first 2 go; a negative `keep` counts as 0.
    const std::size_t drop = replays.size() - static_cast<std::size_t>(std::max(keep, 0));
    for (std::size_t i = 0; i < drop; ++i) std::filesystem::remove(replays[i], error);
}

std::string ReplayFolder::GameVersion() {
    return Version::Number();
}

}  // namespace app::replay
