/*
 * Checks what the app prepares before a command runs: the start level, the seed, the store path,
 * the world's random draws and asset root, and the log files. Every test runs with the XDG data
 * and state variables pointed into a fresh temporary folder, so default data and log paths resolve
 * there and not in the user's own folders.
 */
#include "app/app_services.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/content/content_loader.h"
#include "platform/scene/world.h"
#include "platform/storage/temp_dir.h"

namespace {

using testsupport::EnvGuard;
using testsupport::TempDir;
using testsupport::WriteFile;

struct AppServicesTest : ::testing::Test {
    // root must be declared first, because both guards build their paths from it.
    TempDir root;
    EnvGuard data{"XDG_DATA_HOME", (root.Path() / "data").c_str()};
    EnvGuard state{"XDG_STATE_HOME", (root.Path() / "state").c_str()};
};

// What every command is handed: the level it starts at and the seed it runs with.
TEST_F(AppServicesTest, StartLevelAndSeedFollowTheOptionsThenTheSavedProgress) {
    std::filesystem::create_directories(root.Path() / "saves");
    WriteFile(root.Path() / "saves" / "store.json", R"({"levelindex": 4})");
    struct Case {
        const char* name;
        const char* dataDir;
        int level;
        int expectedLevel;
    };
    // A level of -1 means the option was not given, so the saved levelindex applies, or 0 when the
    // folder has no store.
    const Case cases[] = {
        {"saved", "saves", -1, 4}, {"option wins", "saves", 1, 1}, {"nothing saved", "none", -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::AppOptions options;
        options.dataDir = (root.Path() / c.dataDir).string();
        options.level = c.level;
        options.seed = 99;
        options.seedGiven = true;
        app::AppServices services(options);
        EXPECT_EQ(services.StartLevel(), c.expectedLevel);
        EXPECT_EQ(services.Seed(), 99u);
        EXPECT_EQ(services.Store().FilePath(), root.Path() / c.dataDir / "store.json");
    }
    // Without --seed each run draws its own.
    const app::AppOptions unseeded;
    EXPECT_NE(app::AppServices(unseeded).Seed(), app::AppServices(unseeded).Seed());
}

TEST_F(AppServicesTest, PrepareSeedsTheWorldAndPointsItsContentAtTheAssets) {
    app::AppOptions options;
    options.assetsDir = SIEGEBALL_SOURCE_ASSETS;
    options.seed = 5;
    options.seedGiven = true;
    const app::AppServices services(options);
    // Each call prepares a new world and returns its first two draws, so equal results mean the
    // same seed gives the same sequence.
    auto firstDraws = [&] {
        platform::World world;
        services.Prepare(world);
        EXPECT_EQ(world.Service<platform::ContentLoader>().Library().Root(),
                  std::filesystem::path(SIEGEBALL_SOURCE_ASSETS));
        return std::vector<int>{world.Random().Range(0, 1 << 30), world.Random().Range(0, 1 << 30)};
    };
    platform::World unprepared;
    // Draws from an unprepared world are the control: matching repeats alone would also pass if
    // every world began with the same default sequence.
    const std::vector<int> plain{unprepared.Random().Range(0, 1 << 30),
                                 unprepared.Random().Range(0, 1 << 30)};
    EXPECT_EQ(firstDraws(), firstDraws());
    EXPECT_NE(firstDraws(), plain) << "the seed reached the world";
}

TEST_F(AppServicesTest, EachProcessHasItsOwnLogFileAndOldOnesArePruned) {
    const auto logs = root.Path() / "state" / "siegeball" / "logs";
    EXPECT_EQ(app::AppServices::LogFile(), logs / ("siegeball-" + std::to_string(getpid()) + ".log"));
    std::filesystem::create_directories(logs);
    for (int i = 0; i < 5; ++i) {
        const auto old = logs / ("siegeball-" + std::to_string(100000 + i) + ".log");
        WriteFile(old, "earlier run");
        // File 100000 becomes five hours old and file 100004 one hour old, so the two highest
        // numbers are also the newest.
        std::filesystem::last_write_time(
            old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(5 - i));
    }
    // The limit of 3 counts this process's log, whose file has not been written here, so two older
    // ones remain.
    app::AppServices::PruneOldLogs(3);
    const std::vector<std::string> expected{"siegeball-100003.log", "siegeball-100004.log"};
    EXPECT_EQ(testsupport::ListNames(logs), expected)
        << "the two newest of the earlier runs stay beside this one's";
}

}  // namespace
