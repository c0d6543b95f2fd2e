#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"

namespace platform {
class World;
}

namespace app {

/// What one run of the game is given, built once from the common options and handed to the
/// command: the saved progress under `--data-dir` (or the user's data folder), the analytics
/// client (off with `--no-analytics`), the content root (`--assets`), the run's seed (`--seed`,
/// or one drawn for the run) and the level to start at (`--level`, or the saved one).
class AppServices {
public:
    explicit AppServices(const AppOptions& options);

    /// The folder of the saved progress for these options.
    static std::filesystem::path DataDirectory(const AppOptions& options);
    /// This process's own log file, `$XDG_STATE_HOME/siegeball/logs/siegeball-<pid>.log`, so
    /// that runs side by side never write into each other's log.
    static std::filesystem::path LogFile();
    /// Removes all but the newest `keep` log files of earlier runs (this one's counted).
    static void PruneOldLogs(int keep);
    /// Prunes the old logs and adds `LogFile()` to the log.
    static void OpenLogFile(int keep = 20);

    const AppOptions& Options() const { return options_; }
    platform::KeyValueStore& Store() { return store_; }
    platform::AnalyticsClient& Analytics() { return analytics_; }
    const std::filesystem::path& ContentRoot() const { return contentRoot_; }
    /// `--seed` when given; otherwise drawn once for this run (and worth printing, so that the
    /// run can be repeated).
    std::uint64_t Seed() const { return seed_; }
    /// The zero-based level to start at: `--level` when given, else the saved "levelindex";
    /// the first level when that names none of the pack's (the game starts there too).
    int StartLevel() const;
    /// Why the level asked for is not the one played, for a warning; empty when it is.
    std::string StartLevelNote() const;
    /// Seeds the world's random source and points its content loader at the content root.
    void Prepare(platform::World& world) const;

private:
    /// `--level`, or the saved index, as given.
    int WantedLevel() const;
    /// The levels of the pack; -1 when the game scene cannot be read (its load then says why).
    int LevelsCount() const;

    AppOptions options_;
    platform::KeyValueStore store_;
    platform::AnalyticsClient analytics_;
    std::filesystem::path contentRoot_;
    std::uint64_t seed_;
    mutable std::optional<int> levelsCount_;
};

}  // namespace app
