#include "app/start_up_read_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/level_list.h"
#include "core/debugging/debug_screen.h"
#include "platform/base/log.h"
#include "platform/content/content_library.h"
#include "platform/content/content_loader.h"
#include "platform/content/document_writer.h"
#include "platform/content/object_saver.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/temp_dir.h"
#include "platform/time/headless_app.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = SIEGEBALL_SOURCE_ASSETS;

/// What a headless start of the game left after some frames: every scene's objects as saved
/// content, the session's failure and the log's warnings and errors.
struct StartOutcome {
    std::string scenes;
    std::string failure;
    std::vector<std::string> problems;
    // Stays empty in a run without reading ahead, so only the reading run's list can be checked.
    std::vector<std::string> parsedAtHandOver;
    // Without reading ahead the baseline is zero, and this is then every parse of the start.
    std::size_t parsesAfterHandOver = 0;
};

/// Starts the game at `level` on `root` as `play` does, with or without reading ahead.
StartOutcome Start(const fs::path& root, int level, bool readAhead, int frames = 12) {
    platform::LogCapture log;
    testsupport::TempDir data;
    platform::KeyValueStore store(data.Path());
    platform::AnalyticsClient analytics(data.Path() / "analytics.jsonl", false);
    StartOutcome outcome;
    std::optional<app::StartUpReadAhead> reading;
    if (readAhead) reading.emplace(root, level);
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    world.Random().Seed(7);
    platform::ContentLoader& loader = world.Service<platform::ContentLoader>();
    loader.SetContentRoot(root);
    std::size_t parsedAtHandOver = 0;
    if (reading) {
        reading->HandTo(world);
        outcome.parsedAtHandOver = loader.Library().ParsedPaths();
        parsedAtHandOver = loader.Library().ParseCount();
    }
    app::GameSession session(world, root, store, analytics, nullptr, level);
    app.Step(frames);
    outcome.parsesAfterHandOver = loader.Library().ParseCount() - parsedAtHandOver;
    outcome.failure = session.Failure();
    // The overlay's figures follow the process (its heap and clock), not what was read: a
    // release build and a sanitised one do not even agree on the heap.
    if (auto* overlay = world.FindObjectOfType<Core::Debugging::DebugScreen>()) {
        if (platform::Text* label = overlay->DebugText().Get()) label->SetText("(the process's figures)");
    }
    for (const platform::Scene* scene : world.Scenes()) {
        for (const platform::SceneObject* object : scene->RootObjects())
            outcome.scenes += platform::DocumentWriter::ToText(platform::ObjectSaver::SaveTemplate(*object));
    }
    // The debug overlay's heap readout tells how much this process allocated, which reading
    // ahead changes; it is no part of the game.
    for (std::size_t at = outcome.scenes.find("MEM "); at != std::string::npos;
         at = outcome.scenes.find("MEM ", at + 4)) {
        const std::size_t digits = outcome.scenes.find_first_not_of("0123456789", at + 4);
        if (digits != std::string::npos && digits > at + 4)
            outcome.scenes.replace(at + 4, digits - at - 4, "?");
    }
    for (const platform::LogEntry& entry : log.Entries()) {
        if (entry.level != platform::LogLevel::Log) outcome.problems.push_back(entry.message);
    }
    return outcome;
}

TEST(StartUpReadAhead, GivesTheSameGameAsReadingOnTheMainThread) {
    const std::vector<std::string> levels = app::LevelList::Read(kAssets);
    // With a single level the first and the last would be the same, and no other level would be
    // left to prove unread.
    ASSERT_GE(levels.size(), 2u);
    // Indices count from zero while the trace counts from one: with five levels this runs 0 and 4,
    // shown as "level 1" and "level 5".
    for (const int level : {0, static_cast<int>(levels.size()) - 1}) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        const StartOutcome ahead = Start(kAssets, level, true);
        const StartOutcome here = Start(kAssets, level, false);
        EXPECT_TRUE(ahead.failure.empty()) << ahead.failure;
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(ahead.problems.empty()) << ahead.problems.front();
        // The level's objects are there, and the same, field by field.
        EXPECT_NE(ahead.scenes.find("Player bastion"), std::string::npos);
        EXPECT_EQ(ahead.scenes, here.scenes);

        // Everything the first scenes needed was read before the hand-over, and only the
        // level started at of all the levels.
        EXPECT_EQ(ahead.parsesAfterHandOver, 0u);
        const std::vector<std::string>& read = ahead.parsedAtHandOver;
        for (std::size_t other = 0; other < levels.size(); ++other) {
            // Checked both ways: the started level has to be in the list and each other level has
            // to be missing from it.
            const bool wasRead = std::find(read.begin(), read.end(), levels[other]) != read.end();
            EXPECT_EQ(wasRead, static_cast<int>(other) == level) << levels[other];
        }
    }
}

TEST(StartUpReadAhead, ALevelOutOfRangeReadsNoLevelAndPlaysAsWithout) {
    // Neither run has to succeed here, they only have to agree. Index 99 is out of range as long
    // as the list has fewer than 100 levels.
    const StartOutcome ahead = Start(kAssets, 99, true);
    const StartOutcome here = Start(kAssets, 99, false);
    EXPECT_EQ(ahead.failure, here.failure);
    EXPECT_EQ(ahead.problems, here.problems);
    EXPECT_EQ(ahead.scenes, here.scenes);
    const std::vector<std::string>& read = ahead.parsedAtHandOver;
    // Only the level file drops out; the game scene is still read ahead.
    EXPECT_NE(std::find(read.begin(), read.end(), app::LevelList::kGameScene), read.end());
    for (const std::string& level : app::LevelList::Read(kAssets))
        EXPECT_EQ(std::find(read.begin(), read.end(), level), read.end()) << level;
}

// One fault to plant: the first `from` in `file`, a path below the content root, becomes `to`.
// `name` ends up in the test's name, where GoogleTest wants letters and digits.
struct BrokenFile {
    const char* name;
    const char* file;
    std::string from;
    std::string to;
};

class ReadAheadFault : public testing::TestWithParam<BrokenFile> {};

// A fault in a file the worker read is reported as it is when the main thread reads it: the
// same failure and the same log lines, naming the file and the JSON pointer.
TEST_P(ReadAheadFault, IsReportedAsWhenReadOnTheMainThread) {
    const BrokenFile& broken = GetParam();
    testsupport::TempDir root;
    // The whole tree is copied, so references to the other files still resolve and the source
    // assets stay untouched.
    fs::copy(kAssets, root.Path(), fs::copy_options::recursive);
    const fs::path file = root / broken.file;
    std::string text = testsupport::ReadFile(file);
    const std::size_t at = text.find(broken.from);
    // Stops here when the asset no longer holds the text; otherwise two sound starts would be
    // compared.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, broken.from.size(), broken.to);
    testsupport::WriteFile(file, text);

    const StartOutcome ahead = Start(root.Path(), 0, true);
    const StartOutcome here = Start(root.Path(), 0, false);
    // A fault may surface as the session's failure or as a log line, so both are searched together
    // for the file name followed by a colon.
    std::string reported = ahead.failure;
    for (const std::string& problem : ahead.problems) reported += "\n" + problem;
    EXPECT_NE(reported.find(std::string(broken.file) + ":"), std::string::npos) << reported;
    EXPECT_EQ(ahead.failure, here.failure);
    EXPECT_EQ(ahead.problems, here.problems);
    EXPECT_EQ(ahead.scenes, here.scenes);
}

INSTANTIATE_TEST_SUITE_P(
    StartUpReadAhead, ReadAheadFault,
    testing::Values(BrokenFile{"MalformedGameScene", "scenes/game.json", "\"type\": \"scene\",",
                               "\"type\": \"scene\",,"},
                    BrokenFile{"WrongTypeInTheLevel", "scenes/levels/level_01.json", "\"scale\": [42, 2, 12]",
                               "\"scale\": \"wide\""},
                    BrokenFile{"UnknownFieldInAnInstancedTemplate", "templates/fields/peg_garden_field.json",
                               "\"fields\": {", "\"fields\": {\"_noSuchField\": 1, "},
                    BrokenFile{"UnknownFieldInAnEffectTheGameLoads", "templates/fx/arrow_hit.json",
                               "\"fields\": {", "\"fields\": {\"_noSuchField\": 1, "}),
    [](const testing::TestParamInfo<BrokenFile>& p) { return std::string(p.param.name); });

TEST(StartUpReadAhead, AContentRootThatIsNoFolderReadsAndHandsOverNothing) {
    app::StartUpReadAhead nowhere(kAssets / "no such folder", 0);
    platform::HeadlessApp app;
    // The loader itself gets the real assets, so a count of zero can only mean that the reader
    // brought nothing and that the hand-over started no parse.
    app.GetWorld().Service<platform::ContentLoader>().SetContentRoot(kAssets);
    nowhere.HandTo(app.GetWorld());
    EXPECT_EQ(app.GetWorld().Service<platform::ContentLoader>().Library().ParseCount(), 0u);
}

}  // namespace
