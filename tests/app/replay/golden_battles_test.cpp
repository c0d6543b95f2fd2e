/*
 * Plays recorded battles again and demands the same text. Each line of golden_battles.jsonl
 * becomes one test: level and seed are read out of the line, the battle is played with them, and
 * its result, less the wall time, must equal the line. A separate test checks that the record is
 * complete, since a battle absent from it would simply not be played.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../sim/sim_line.h"
#include "app/sim/battle_run.h"

namespace {

using testsupport::WithoutWallTime;

using app::sim::BattleRun;
using app::sim::Bot;

/// The golden record: sim's lines, less wall_seconds, as scripts/update-golden writes them.
std::vector<std::string> GoldenLines() {
    std::vector<std::string> lines;
    std::ifstream in(std::string(SIEGEBALL_TEST_DATA) + "/golden_battles.jsonl");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Searches the text instead of parsing JSON: from `"seed": 3, ...` it takes 3, as atoi stops at
// the comma. The colon must be followed by one space. A missing field gives -1 and one that is no
// number gives 0; the battle test refuses both.
int Field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return -1;
    return std::atoi(line.c_str() + at + key.size());
}

class GoldenBattles : public ::testing::TestWithParam<std::string> {};

TEST(GoldenRecord, HoldsLevelsOneFiveAndTenWithThreeSeedsEach) {
    const std::vector<std::string> lines = GoldenLines();
    ASSERT_EQ(lines.size(), 9u) << "scripts/update-golden writes it";
    for (int level : {1, 5, 10}) {
        for (int seed = 1; seed <= 3; ++seed) {
            int found = 0;
            for (const std::string& line : lines)
                found += Field(line, "level") == level && Field(line, "seed") == seed;
            // With nine lines in all, one for each of the nine pairs leaves no room for duplicates
            // or other battles.
            EXPECT_EQ(found, 1) << "level " << level << ", seed " << seed;
        }
    }
}

// Every build (ci with its sanitizers at -O2, release at -O3) must play each battle of the
// record to the very same line: a change that alters every battle alike shows here too.
TEST_P(GoldenBattles, TheGamePlaysTheRecordedBattle) {
    const std::string& golden = GetParam();
    const int level = Field(golden, "level");
    const int seed = Field(golden, "seed");
    ASSERT_GT(level, 0) << golden;
    ASSERT_GT(seed, 0) << golden;
    const std::string played =
        WithoutWallTime(BattleRun::Play(SIEGEBALL_SOURCE_ASSETS, level, static_cast<std::uint64_t>(seed),
                                        Bot::Kind::Aimer, 1800.0)
                            .ToJson());
    EXPECT_EQ(played, golden) << "a change meant to alter battles runs scripts/update-golden";
}

INSTANTIATE_TEST_SUITE_P(Record, GoldenBattles, ::testing::ValuesIn(GoldenLines()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             // Test names must be unique and hold no spaces or dashes: level 5,
                             // seed 2 gives level5_seed2.
                             return "level" + std::to_string(Field(param.param, "level")) + "_seed" +
                                    std::to_string(Field(param.param, "seed"));
                         });

}  // namespace
