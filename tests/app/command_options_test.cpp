/*
 * Starts the real executable as a child process and judges each option by the exit status, the
 * printed text and the files left on disk. The fixture gives every test its own temporary folder,
 * which stands in for the user's data and state folders. Runs that must succeed in the default
 * headless environment go through one helper that waits and hands back the output. Tests that need
 * a changed environment, a process id or a failing status build the process themselves. Runs
 * within one test share the same folders, so files left by an earlier run are visible to a later
 * one.
 */
#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/siegeball_process.h"
#include "platform/storage/temp_dir.h"

namespace {

using testsupport::ReadFile;
using testsupport::SiegeballProcess;
using testsupport::TempDir;
using testsupport::WriteFile;

// The common options, tried through the executable: a headless `play` (no display in its
// environment) with its data, state and log folders in a fresh folder.
class CommandOptionsTest : public ::testing::Test {
protected:
    // Builds a new map on each call, so a test can set variables such as SDL_VIDEODRIVER in its
    // own copy without touching other runs.
    std::map<std::string, std::string> Env() const { return SiegeballProcess::Headless(root.Path()); }
    /// Runs `siegeball <args>` to its end; returns what it printed, and its status in `status`.
    std::string Run(std::vector<std::string> args, int* status = nullptr) {
        // The counter gives each run its own file (out-1.txt, then out-2.txt), so a second run in
        // the same test does not write over the first one's output.
        const std::filesystem::path out = root / ("out-" + std::to_string(++runs_) + ".txt");
        SiegeballProcess process(std::move(args), Env(), out);
        const int code = process.Wait();
        if (status != nullptr) *status = code;
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. Any
        // status but 0 fails the test, so a run meant to fail must not go through here.
        EXPECT_EQ(code, 0) << process.Output();
        return process.Output();
    }
    std::filesystem::path State() const { return root / "state" / "siegeball"; }

    TempDir root;
    int runs_ = 0;
};

TEST_F(CommandOptionsTest, DataDirDecidesWhichSavedProgressIsRead) {
    // The two stores hold different indices, so the level printed tells which one was read.
    std::filesystem::create_directories(root / "data" / "siegeball");
    WriteFile(root / "data" / "siegeball" / "store.json", R"({"levelindex": 5})");
    std::filesystem::create_directories(root / "mine");
    WriteFile(root / "mine" / "store.json", R"({"levelindex": 2})");
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // Saved indices and --level count from 0 but the printed level counts from 1: index 5 prints
    // level 6 and index 2 prints level 3. A folder without a store gives level 1. In the last case
    // both are present, and --level 3 wins over the saved 2, printing level 4.
    const Case cases[] = {
        {{"play", "--frames", "1"}, "headless: level 6 (the saved one)"},
        {{"--data-dir", (root / "mine").string(), "play", "--frames", "1"},
         "headless: level 3 (the saved one)"},
        {{"--data-dir", (root / "empty").string(), "play", "--frames", "1"},
         "headless: level 1 (the saved one)"},
        {{"--data-dir", (root / "mine").string(), "--level", "3", "play", "--frames", "1"},
         "headless: level 4 (--level 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_NE(Run(c.args).find(c.expected), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(root / "empty" / "store.json")) << "reading writes nothing";
}

TEST_F(CommandOptionsTest, NoAnalyticsMeansNoAnalyticsFile) {
    // This run has to come first: both runs share the state folder, and the second one creates the
    // file whose absence is checked here.
    Run({"--no-analytics", "--seed", "1", "play", "--frames", "60"});
    EXPECT_FALSE(std::filesystem::exists(State() / "analytics.jsonl"));
    Run({"--seed", "1", "play", "--frames", "60"});
    EXPECT_NE(ReadFile(State() / "analytics.jsonl").find("\"initialize\""), std::string::npos);
}

TEST_F(CommandOptionsTest, HeadlessPlayIsTheGameWithTheBotAndTheSameSeedPlaysTheSameBattle) {
    // Twenty seconds of game time: the level comes in and the bot's first throw is told.
    // Without replays: the file each run writes is named after the moment it was played.
    const std::vector<std::string> args = {"--seed", "8", "play", "--no-replays", "--frames", "1200"};
    const std::string first = Run(args);
    EXPECT_NE(first.find("running headless"), std::string::npos) << first;
    EXPECT_NE(first.find("seed 8; the aimer bot plays the player's side"), std::string::npos) << first;
    EXPECT_NE(first.find("level 1: Player against Enemy (Player 100%, Enemy 100%)"), std::string::npos)
        << first;
    EXPECT_NE(first.find("turn 1: Player throws"), std::string::npos) << first;
    EXPECT_NE(first.find("turn 1: Player collected "), std::string::npos) << first;
    EXPECT_NE(first.find("done after 1200 frames"), std::string::npos) << first;
    // The whole text is compared, so the command must not print anything that differs between
    // runs, such as a time or a process id.
    EXPECT_EQ(Run(args), first);
    EXPECT_NE(Run({"--seed", "9", "play", "--no-replays", "--frames", "1200"}), first)
        << "the seed decides the battle";
}

TEST_F(CommandOptionsTest, SdlsDummyDriverOpensNoWindowSoPlayRunsHeadless) {
    std::map<std::string, std::string> env = Env();
    env["SDL_VIDEODRIVER"] = "dummy";
    SiegeballProcess process({"--seed", "3", "play", "--frames", "2"}, env, root / "dummy.txt");
    ASSERT_EQ(process.Wait(), 0) << process.Output();
    EXPECT_NE(process.Output().find("(SDL_VIDEODRIVER=dummy opens no window); running headless"),
              std::string::npos)
        << process.Output();
    EXPECT_NE(process.Output().find("done after 2 frames"), std::string::npos) << process.Output();
}

TEST_F(CommandOptionsTest, RunsSideBySideEachKeepTheirOwnLog) {
    const std::filesystem::path a = root / "a.txt";
    const std::filesystem::path b = root / "b.txt";
    // Both processes are started before either is waited for, with the same state folder, so they
    // can overlap.
    SiegeballProcess first({"--seed", "11", "play", "--frames", "1"}, Env(), a);
    SiegeballProcess second({"--seed", "12", "play", "--frames", "1"}, Env(), b);
    // The process id is part of the log's name: process 4321 would write siegeball-4321.log. The
    // order matches that of the seeds below.
    const pid_t pids[] = {first.Pid(), second.Pid()};
    ASSERT_EQ(first.Wait(), 0);
    ASSERT_EQ(second.Wait(), 0);
    const char* seeds[] = {"--seed 11", "--seed 12"};
    for (int i = 0; i < 2; ++i) {
        const auto log = State() / "logs" / ("siegeball-" + std::to_string(pids[i]) + ".log");
        const std::string text = ReadFile(log);
        EXPECT_NE(text.find(seeds[i]), std::string::npos) << log;
        // With two entries, 1 - i is the other run: for i = 0 it looks for "--seed 12". Neither
        // seed text may contain the other, or this check would fail on a correct log.
        EXPECT_EQ(text.find(seeds[1 - i]), std::string::npos) << "only its own run";
    }
}

TEST_F(CommandOptionsTest, ScreenshotReplacesThePictureWholeAndLeavesNoPartialFile) {
    const std::filesystem::path shot = root / "shots" / "shot.png";
    std::filesystem::create_directories(shot.parent_path());
    // An existing file makes the command replace something, not just create it.
    WriteFile(shot, "an older picture");
    std::map<std::string, std::string> env = Env();
    env["SDL_VIDEODRIVER"] = "offscreen";
    // The GL driver is unloaded before the process ends, so what it keeps until exit cannot be
    // named in the suppressions file; this test is about the file, not about leaks.
    env["ASAN_OPTIONS"] = "detect_leaks=0";
    SiegeballProcess process({"screenshot", "--size", "60x90", "--frames", "2", "--out", shot.string()}, env,
                             root / "shot.txt");
    ASSERT_EQ(process.Wait(), 0) << process.Output();
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    // The old text would give "n o" here.
    EXPECT_EQ(ReadFile(shot).substr(1, 3), "PNG");
    // Listing the whole folder catches a leftover temporary file whatever its name.
    EXPECT_EQ(testsupport::ListNames(shot.parent_path()), std::vector<std::string>{"shot.png"});

    // The parent folder is deliberately not created: the command must fail with status 1 and not
    // make the folder itself.
    const std::filesystem::path nowhere = root / "missing" / "shot.png";
    SiegeballProcess failing({"screenshot", "--size", "60x90", "--frames", "2", "--out", nowhere.string()},
                             env, root / "fail.txt");
    EXPECT_EQ(failing.Wait(), 1);
    EXPECT_FALSE(std::filesystem::exists(root / "missing"));
}

}  // namespace
