#include "app/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/siegeball_process.h"
#include "platform/storage/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::SiegeballProcess;
using testsupport::TempDir;

/// Processes whose command line names `marker` (a folder only this test's runs are given).
std::vector<pid_t> ProcessesNaming(const std::string& marker) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline");
        const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (cmdline.find(marker) != std::string::npos) found.push_back(std::stoi(name));
    }
    return found;
}

/// Waits up to `seconds` for `done`.
template <typename F>
bool WaitFor(double seconds, F&& done) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class StopSignalsTest : public ::testing::Test {
protected:
    std::map<std::string, std::string> Env() const { return SiegeballProcess::Headless(root.Path()); }
    TempDir root;
    std::string marker = (root / "data").string();
};

// A stop signal ends `sim --jobs 4` at once with its children: the whole lines it has, the
// summary of the battles done, 128 + the signal. Killed outright, its children die with it.
TEST_F(StopSignalsTest, SimStopsWithItsChildrenAndTellsWhatIsDone) {
    struct Case {
        int signal;
        int status;
    };
    for (const Case c : {Case{SIGTERM, 143}, Case{SIGINT, 130}, Case{SIGKILL, -1}}) {
        const std::string n = std::to_string(c.signal);
        SiegeballProcess sim(
            {"--no-analytics", "--data-dir", marker, "sim", "--levels", "10", "--seeds", "40", "--jobs", "4"},
            Env(), root / ("out-" + n), root / ("err-" + n));
        ASSERT_GT(sim.Pid(), 0);
        // Some battles done, more running.
        ASSERT_TRUE(WaitFor(120, [&] { return sim.Output().find('\n') != std::string::npos; })) << c.signal;
        ASSERT_GE(ProcessesNaming(marker).size(), 2u) << "its children are running";
        ::kill(sim.Pid(), c.signal);
        const auto sent = Clock::now();
        EXPECT_EQ(sim.Wait(), c.status) << c.signal << "\n" << sim.Errors();
        // Its children were killed and waited for before it ended (or die with it): gone at once,
        // where a battle left to run on takes a second or two.
        EXPECT_TRUE(WaitFor(0.5, [&] { return ProcessesNaming(marker).empty(); }))
            << "signal " << c.signal << ": " << ProcessesNaming(marker).size() << " processes left";
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - sent).count(), 2.0) << c.signal;
        if (c.signal == SIGKILL) continue;
        const std::string out = sim.Output();
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), '\n') << "only whole lines";
        std::istringstream lines(out);
        int told = 0;
        for (std::string line; std::getline(lines, line); ++told) EXPECT_EQ(line.back(), '}') << line;
        const std::string err = sim.Errors();
        EXPECT_NE(err.find("level  battles  win rate"), std::string::npos) << err;
        EXPECT_NE(err.find("siegeball sim: stopped by signal " + n + " (" + strsignal(c.signal) + ") after " +
                           std::to_string(told) + " of 40 battles"),
                  std::string::npos)
            << err;
    }
}

// Headless `play` ends on SIGINT or SIGTERM as the windowed one ends when its window is closed.
TEST_F(StopSignalsTest, HeadlessPlayEndsAsIfTheWindowWereClosed) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const std::string n = std::to_string(signal);
        SiegeballProcess play({"--no-analytics", "--data-dir", marker, "--seed", "3", "--level", "9", "play"},
                              Env(), root / ("play-" + n), root / ("play-err-" + n));
        // The battle runs unpaced (a few tenths of a second in a release build): the signal goes
        // as soon as the run has said which battle it plays.
        ASSERT_TRUE(WaitFor(60, [&] { return play.Output().find("headless: level") != std::string::npos; }))
            << play.Output();
        ::kill(play.Pid(), signal);
        const auto sent = Clock::now();
        EXPECT_EQ(play.Wait(), 0) << play.Errors();
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - sent).count(), 2.0);
        EXPECT_NE(play.Output().find("stopped by signal " + n), std::string::npos) << play.Output();
    }
}

// The handlers are the process's only while the object lives.
TEST(StopSignals, RecordsTheSignalAndGivesTheOldHandlersBack) {
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        const app::StopSignals stop;
        EXPECT_EQ(app::StopSignals::Received(), 0);
        ::raise(SIGTERM);
        EXPECT_EQ(app::StopSignals::Received(), SIGTERM);
        char byte = 0;
        EXPECT_EQ(::read(app::StopSignals::WakeFd(), &byte, 1), 1) << "the wake-up is readable";
        app::StopSignals::Clear();
        EXPECT_EQ(app::StopSignals::Received(), 0);
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_EQ(app::StopSignals::WakeFd(), -1);
}

}  // namespace
