/*
 * Tests reading content files ahead of use, first directly on a ContentLibrary and then through
 * ContentReadAhead, which runs a job on another thread. The parameterised cases pin down which
 * files a read reaches from a starting path. The remaining tests cover the stop flag, equality
 * with files parsed on the calling thread, passing on a job's exception, and destruction while a
 * job is still running. Each test builds its own library, so parsed paths and parse counts start
 * from nothing.
 */
#include "platform/content/content_read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/content/content_library.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGood = fs::path(SIEGEBALL_TEST_DATA) / "content/good";

struct ReadAheadCase {
    const char* name;
    std::string path;
    std::set<std::string> skip;
    // Compared in order with ParsedPaths. The lists are alphabetical rather than in reading order:
    // tower.json is where its read starts, yet it stands last.
    std::vector<std::string> parsed;
};

class ReadAheadFollows : public testing::TestWithParam<ReadAheadCase> {};

// Which files one read ahead parses: the ones named by instances and by asset fields of
// components and data assets, down the whole tree, but nothing under a skipped file.
TEST_P(ReadAheadFollows, TheFilesTheContentNames) {
    const ReadAheadCase& c = GetParam();
    platform::ContentLibrary library(kGood);
    const std::atomic<bool> stop{false};
    library.ReadAhead(c.path, c.skip, stop);
    EXPECT_EQ(library.ParsedPaths(), c.parsed);
}

// Skipping stack.json also keeps crate.json out, because the tower reaches the crate through the
// stack. The missing file is still expected in the list, so a path counts as parsed even when
// there was nothing to read. The first string of each case becomes part of the test name, so it
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    ContentReadAhead, ReadAheadFollows,
    testing::Values(
        ReadAheadCase{
            "AssetField", "templates/probe.json", {}, {"templates/crate.json", "templates/probe.json"}},
        ReadAheadCase{"NestedInstances",
                      "templates/tower.json",
                      {},
                      {"templates/crate.json", "templates/stack.json", "templates/tower.json"}},
        ReadAheadCase{"DataAssetField", "data/team.json", {}, {"data/team.json", "templates/crate.json"}},
        ReadAheadCase{
            "SkippedInstance", "templates/tower.json", {"templates/stack.json"}, {"templates/tower.json"}},
        ReadAheadCase{"SkippedRoot", "templates/tower.json", {"templates/tower.json"}, {}},
        ReadAheadCase{"MissingFile", "templates/none.json", {}, {"templates/none.json"}}),
    [](const testing::TestParamInfo<ReadAheadCase>& p) { return std::string(p.param.name); });

TEST(ContentReadAhead, ReadsNothingOnceStopped) {
    platform::ContentLibrary library(kGood);
    // The flag is set before the read begins, so even the starting file must be left alone.
    const std::atomic<bool> stop{true};
    library.ReadAhead("templates/tower.json", {}, stop);
    EXPECT_EQ(library.ParseCount(), 0u);
}

TEST(ContentReadAhead, AFileReadAheadIsTheFileReadOnTheCallingThread) {
    auto library = std::make_shared<platform::ContentLibrary>(kGood);
    {
        platform::ContentReadAhead reading(library,
                                           [](platform::ContentLibrary& l, const std::atomic<bool>& stop) {
                                               l.ReadAhead("scenes/level.json", {}, stop);
                                               l.ReadAhead("templates/tower.json", {}, stop);
                                           });
        // Destruction tells the job to stop, so leaving the block without waiting could cut the
        // reading short and leave fewer paths.
        reading.Wait();
    }
    const std::vector<std::string> paths = library->ParsedPaths();
    // The four are level.json and the three files of the tower: tower, stack and crate. A file
    // that both reads reach is counted once.
    ASSERT_EQ(paths.size(), 4u);
    platform::ContentLibrary here(kGood);
    for (const std::string& path : paths) {
        const auto ahead = library->Parse(path);
        const auto fresh = here.Parse(path);
        // Checked before the documents are dereferenced, so a failed parse ends the test with its
        // path in the message.
        ASSERT_TRUE(ahead->Ok()) << path;
        EXPECT_EQ(*ahead->document, *fresh->document) << path;
    }
    // Parsed once: asking again reads nothing more.
    EXPECT_EQ(library->ParseCount(), paths.size());
}

TEST(ContentReadAhead, WaitHandsWhatTheJobThrewToTheCallerOnce) {
    auto library = std::make_shared<platform::ContentLibrary>(kGood);
    platform::ContentReadAhead reading(library, [](platform::ContentLibrary& l, const std::atomic<bool>&) {
        l.Parse("templates/crate.json");
        throw std::runtime_error("the disk went away");
    });
    // The inner catch checks the message and rethrows, because EXPECT_THROW itself looks at the
    // type alone.
    EXPECT_THROW(
        {
            try {
                reading.Wait();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "the disk went away");
                throw;
            }
        },
        std::runtime_error);
    // The first Wait used up the exception, so a second one returns normally.
    EXPECT_NO_THROW(reading.Wait());
    // What it read before it threw stays read.
    EXPECT_EQ(library->ParsedPaths(), std::vector<std::string>{"templates/crate.json"});
}

TEST(ContentReadAhead, GoingAwayStopsTheJobAndWaitsForIt) {
    auto library = std::make_shared<platform::ContentLibrary>(kGood);
    // Both flags are declared outside the block because the job holds references to them and must
    // not outlive them.
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    {
        platform::ContentReadAhead reading(library,
                                           [&](platform::ContentLibrary&, const std::atomic<bool>& stop) {
                                               started = true;
                                               // A job that would read for ever unless told to stop.
                                               while (!stop.load())
                                                   std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                               // Leaves a gap between seeing the stop and
                                               // finishing. A destructor that set the flag but did
                                               // not wait would reach the expectation below while
                                               // finished was still false.
                                               std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                               finished = true;
                                           });
        while (!started.load()) std::this_thread::yield();
    }
    EXPECT_TRUE(finished.load());
}

}  // namespace
