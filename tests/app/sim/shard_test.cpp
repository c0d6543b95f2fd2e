#include "app/sim/shard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/siegeball_process.h"
#include "platform/base/error.h"
#include "platform/storage/temp_dir.h"
#include "sim_line.h"

namespace {

using app::sim::Shard;

TEST(SimShard, ReadsKOfNAndRefusesTheRest) {
    const Shard shard = Shard::Parse("3/16");
    EXPECT_EQ(shard.Part(), 3);
    EXPECT_EQ(shard.Parts(), 16);
    EXPECT_EQ(Shard::Parse("1/1").Parts(), 1);
    for (const char* text :
         {"", "3", "0/4", "5/4", "4/0", "-1/4", "1/-4", "a/4", "1/4/2", "2 /4", "1/9999999"}) {
        EXPECT_THROW(Shard::Parse(text), platform::ArgumentError) << text;
    }
}

// Every (level, seed) pair falls in exactly one part, and every part plays about as many
// battles of each level: a long run spreads evenly however many machines share it.
TEST(SimShard, EveryBattleFallsInOnePartAndEachPartHoldsItsShareOfEveryLevel) {
    for (const int parts : {1, 3, 7, 16}) {
        std::vector<Shard> shards;
        for (int k = 1; k <= parts; ++k)
            shards.push_back(Shard::Parse(std::to_string(k) + "/" + std::to_string(parts)));
        const int seeds = 40;
        for (int level = 1; level <= 30; ++level) {
            std::vector<int> perPart(static_cast<std::size_t>(parts), 0);
            for (std::uint64_t seed = 5; seed < 5 + seeds; ++seed) {
                int holders = 0;
                for (int k = 0; k < parts; ++k) {
                    if (shards[static_cast<std::size_t>(k)].Holds(level, seed)) {
                        ++holders;
                        ++perPart[static_cast<std::size_t>(k)];
                    }
                }
                EXPECT_EQ(holders, 1) << "level " << level << " seed " << seed << " of " << parts;
            }
            const auto [fewest, most] = std::minmax_element(perPart.begin(), perPart.end());
            EXPECT_LE(*most - *fewest, 1) << "level " << level << " over " << parts << " parts";
        }
    }
}

/// The lines of a sim run without their `wall_seconds`, by (level, seed).
std::map<std::tuple<int, int>, std::string> Battles(const std::string& output, int& lines) {
    std::map<std::tuple<int, int>, std::string> battles;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        int level = 0;
        int seed = 0;
        if (std::sscanf(line.c_str(), "{\"level\": %d, \"seed\": %d,", &level, &seed) != 2) continue;
        ++lines;
        battles[{level, seed}] = testsupport::WithoutWallTime(line);
    }
    return battles;
}

// Shards run on this machine as a job runner would run them on several: their lines, merged in
// level and seed order, are the lines of the whole run but for the wall time.
TEST(SimShard, TheShardsOfARunMergeIntoTheWholeRun) {
    testsupport::TempDir dir;
    const std::map<std::string, std::string> env = {{"XDG_DATA_HOME", (dir / "data").string()},
                                                    {"XDG_STATE_HOME", (dir / "state").string()}};
    const std::vector<std::string> run = {"sim",    "--levels", "1-3",    "--seeds", "3",
                                          "--seed", "4",        "--jobs", "3"};
    testsupport::SiegeballProcess whole(run, env, dir / "whole.txt");
    ASSERT_EQ(whole.Wait(), 0) << whole.Output();
    int wholeLines = 0;
    const auto expected = Battles(whole.Output(), wholeLines);
    ASSERT_EQ(wholeLines, 9);
    ASSERT_EQ(expected.size(), 9u);

    std::map<std::tuple<int, int>, std::string> merged;
    int shardLines = 0;
    for (int k = 1; k <= 4; ++k) {
        std::vector<std::string> args = run;
        args.insert(args.end(), {"--shard", std::to_string(k) + "/4"});
        testsupport::SiegeballProcess shard(args, env, dir / ("shard" + std::to_string(k) + ".txt"));
        ASSERT_EQ(shard.Wait(), 0) << shard.Output();
        int lines = 0;
        const auto battles = Battles(shard.Output(), lines);
        EXPECT_GE(lines, 2) << "shard " << k;
        EXPECT_LE(lines, 3) << "shard " << k;
        shardLines += lines;
        merged.insert(battles.begin(), battles.end());
    }
    EXPECT_EQ(shardLines, 9);
    EXPECT_EQ(merged, expected);
}

}  // namespace
