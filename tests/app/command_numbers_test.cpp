#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/siegeball_process.h"
#include "platform/storage/temp_dir.h"

namespace {

using testsupport::SiegeballProcess;
using testsupport::TempDir;
using testsupport::WriteFile;

// Numbers on the command line, tried through the executable as a careless or hostile player
// types them: each is refused in words or used as far as it can be, never wrapped or
// overflowed into something else.
class CommandNumbersTest : public ::testing::Test {
protected:
    CommandNumbersTest() {
        std::filesystem::create_directories(root / "far");
        WriteFile(root / "far" / "store.json", R"({"levelindex": 1000})");
    }
    std::map<std::string, std::string> Env() const { return SiegeballProcess::Headless(root.Path()); }
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;  // on stderr
        std::string out = {};
    };
    void Check(const Case& c) {
        const std::string n = std::to_string(++runs_);
        std::vector<std::string> args = {"--no-analytics"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SiegeballProcess process(args, Env(), root / ("out-" + n), root / ("err-" + n));
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(process.Wait(), c.status) << shown << "\n" << process.Errors();
        EXPECT_NE(process.Errors().find(c.said), std::string::npos) << shown << "\n" << process.Errors();
        EXPECT_NE(process.Output().find(c.out), std::string::npos) << shown << "\n" << process.Output();
    }

    TempDir root;
    int runs_ = 0;
};

TEST_F(CommandNumbersTest, OutOfRangeNumbersAreRefusedInWords) {
    const std::vector<Case> cases = {
        {{"sim", "--seeds", "300000000"},
         2,
         "one run plays at most 2147483647 (--seeds at most 71582788 here)"},
        {{"sim", "--seeds", "0"}, 105, "--seeds: must be at least 1"},
        {{"sim", "--seeds", "99999999999999999999"}, 105, "--seeds: must be at most 2147483647"},
        {{"sim", "--jobs", "0"}, 105, "--jobs: must be at least 1"},
        {{"sim", "--seed", "-1"}, 105, "--seed: must be at least 0"},
        {{"--seed", "-1", "play", "--frames", "1"}, 105, "--seed: must be at least 0"},
        {{"--seed", "18446744073709551616", "play", "--frames", "1"},
         105,
         "--seed: must be at most 9223372036854775807"},
        {{"sim", "--max-game-seconds", "nan"},
         105,
         "--max-game-seconds: must be a number of seconds, got 'nan'"},
        {{"sim", "--max-game-seconds", "inf"}, 105, "--max-game-seconds: must be a number of seconds"},
        {{"sim", "--max-game-seconds", "0"}, 105, "--max-game-seconds: must be more than 0 seconds"},
        {{"screenshot", "--size", "100000x100000"},
         105,
         "--size: expected WIDTHxHEIGHT with each side from 1 to 8192"},
        {{"play", "--window", "8193x100"},
         105,
         "--window: expected WIDTHxHEIGHT with each side from 1 to 8192"},
        {{"--level", "-3", "play", "--frames", "1"}, 105, "--level: must be at least 0"},
        {{"screenshot", "--frames", "0"}, 105, "--frames: must be at least 1"},
    };
    for (const Case& c : cases) Check(c);
}

// A level past the pack, asked for or saved, starts level 1 with a warning, and the run says
// level 1; more jobs than cores run as many as there are cores, saying so.
TEST_F(CommandNumbersTest, WhatCanBeUsedIsUsedWithAWarning) {
    const std::vector<Case> cases = {
        {{"--level", "1000", "play", "--frames", "2"},
         0,
         "--level 1000 names none of the 30 levels of the pack (0 to 29); level 1 is played instead",
         "headless: level 1 (--level 1000)"},
        {{"--data-dir", (root / "far").string(), "play", "--frames", "2"},
         0,
         "The saved level index 1000 names none of the 30 levels of the pack",
         "headless: level 1 (the saved one)"},
        {{"sim", "--levels", "1", "--jobs", "100000"},
         0,
         "--jobs 100000 is more than the ",
         R"({"level": 1, "seed": 1,)"},
    };
    for (const Case& c : cases) Check(c);
}

// Over two billion battles on long-lived processes start at once (their plan is never written out
// whole) and stop on a signal like any run.
TEST_F(CommandNumbersTest, AHugeInProcessRunStartsAtOnce) {
    SiegeballProcess sim({"--no-analytics", "sim", "--seeds", "70000000", "--jobs", "2", "--in-process"},
                         Env(), root / "huge-out", root / "huge-err");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (sim.Output().find('\n') == std::string::npos && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(sim.Pid(), SIGTERM);
    EXPECT_EQ(sim.Wait(), 143) << sim.Errors();
    EXPECT_NE(sim.Output().find(R"({"level": 1, "seed": 1,)"), std::string::npos) << sim.Output();
    EXPECT_NE(sim.Errors().find("of 2100000000 battles"), std::string::npos) << sim.Errors();
}

}  // namespace
