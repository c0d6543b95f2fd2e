/*
 * Settles what one run starts from: where saved values and logs live, which content is read, the
 * random seed and the level to play. Command-line options win over saved or drawn values. The
 * level goes through a chain: the wanted index is checked against the pack's level count, which is
 * read once, and a note explains any replacement. A world gets its seed and content root through
 * `Prepare`.
 */
#include "app/app_services.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "app/content_root.h"
#include "app/level_list.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"
#include "platform/storage/xdg_directories.h"

namespace app {
namespace {

// Two draws fill the upper and lower 32 bits of the seed.
std::uint64_t DrawSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

AppServices::AppServices(const AppOptions& options)
    : options_(options),
      store_(DataDirectory(options)),
      analytics_(platform::AnalyticsClient::DefaultFile(), !options.noAnalytics),
      contentRoot_(ContentRoot::Resolve(options)),
      seed_(options.seedGiven ? options.seed : DrawSeed()) {}

std::filesystem::path AppServices::DataDirectory(const AppOptions& options) {
    if (options.dataDir.empty()) return platform::KeyValueStore::DefaultDirectory();
    return std::filesystem::path(options.dataDir);
}

// The process id keeps runs going at the same time in separate files.
std::filesystem::path AppServices::LogFile() {
    return platform::XdgDirectories::StateDir() / "logs" /
           ("siegeball-" + std::to_string(static_cast<long>(getpid())) + ".log");
}

void AppServices::OpenLogFile(int keep) {
    // Pruning comes first because it also creates the folder the log goes into.
    PruneOldLogs(keep);
    platform::Log::OpenFile(LogFile().string());
}

void AppServices::PruneOldLogs(int keep) {
    const std::filesystem::path own = LogFile();
    std::error_code error;
    std::filesystem::create_directories(own.parent_path(), error);
    // Earlier runs' logs, newest first; the oldest go. A file another run is still writing
    // to is only unlinked, which that run does not notice.
    std::vector<std::filesystem::directory_entry> logs;
    for (const auto& entry : std::filesystem::directory_iterator(own.parent_path(), error)) {
        if (entry.path().extension() == ".log" && entry.path() != own) logs.push_back(entry);
    }
    std::sort(logs.begin(), logs.end(), [](const auto& a, const auto& b) {
        // A file whose time can't be read gets the earliest time, so it sorts as the oldest.
        std::error_code ignored;
        return a.last_write_time(ignored) > b.last_write_time(ignored);
    });
    // One place is kept for this run's own log: with `keep` 5, indices 0 to 3 stay and the rest
    // go. 0 or 1 removes all earlier logs.
    for (std::size_t i = static_cast<std::size_t>(std::max(keep - 1, 0)); i < logs.size(); ++i) {
        std::filesystem::remove(logs[i].path(), error);
    }
}

int AppServices::WantedLevel() const {
    if (options_.level >= 0) return options_.level;
    return store_.GetInt("levelindex", 0);
}

int AppServices::LevelsCount() const {
    if (!levelsCount_) {
        try {
            levelsCount_ = static_cast<int>(LevelList::Read(contentRoot_).size());
        } catch (const std::exception&) {
            // A failed read is remembered too, as -1, and not tried again.
            levelsCount_ = -1;
        }
    }
    return *levelsCount_;
}

int AppServices::StartLevel() const {
    const int wanted = WantedLevel();
    const int count = LevelsCount();
    // With 12 levels, index 12 or -1 becomes 0. Without a usable count the wanted index passes
    // unchecked.
    if (count > 0 && (wanted < 0 || wanted >= count)) return 0;
    return wanted;
}

std::string AppServices::StartLevelNote() const {
    const int wanted = WantedLevel();
    // Past this line the count is above 0, so the range in the text is valid.
    if (StartLevel() == wanted) return {};
    const std::string asked = options_.level >= 0 ? "--level " + std::to_string(wanted)
                                                  : "The saved level index " + std::to_string(wanted);
    return asked + " names none of the " + std::to_string(LevelsCount()) + " levels of the pack (0 to " +
           std::to_string(LevelsCount() - 1) + "); level 1 is played instead";
}

void AppServices::Prepare(platform::World& world) const {
    world.Random().Seed(seed_);
    world.Service<platform::ContentLoader>().SetContentRoot(contentRoot_);
}

}  // namespace app
