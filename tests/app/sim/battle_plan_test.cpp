/*
 * Checks how a plan numbers battles and deals those numbers to processes. Numbers run through the
 * seeds of one level before the next level, while the dealing order takes one seed across the
 * levels first. Lists turns a small plan into vectors that can be compared; the huge plan is
 * probed by single jobs instead.
 */
#include "app/sim/battle_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using app::sim::BattlePlan;

std::vector<std::vector<int>> Lists(const app::sim::ProcessPool::Plan& plan) {
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(plan.processes));
    for (int p = 0; p < plan.processes; ++p) {
        for (std::size_t i = 0; i < plan.size(p); ++i)
            lists[static_cast<std::size_t>(p)].push_back(plan.job(p, i));
    }
    return lists;
}

// Seed by seed, every level in turn, dealt round the processes; no more processes than battles.
TEST(BattlePlan, DealsTheBattlesRoundTheProcessesAsTheyAreNeeded) {
    const BattlePlan plan({4, 5, 6}, 2, 10);
    EXPECT_EQ(plan.Count(), 6);
    EXPECT_EQ(plan.LevelOf(3), 5);
    EXPECT_EQ(plan.SeedOf(3), 11u);
    // Levels 4, 5, 6 with seeds 10 and 11 number as 0-1, 2-3 and 4-5. Seed 10 gives 0, 2, 4 and
    // seed 11 gives 1, 3, 5; dealt alternately, that is 0, 4, 3 and 2, 1, 5.
    EXPECT_EQ(Lists(plan.LongLived(2)), (std::vector<std::vector<int>>{{0, 4, 3}, {2, 1, 5}}));
    EXPECT_EQ(Lists(plan.LongLived(16)).size(), 6u);
    // Two billion battles: the plan answers at once without a list of them.
    const BattlePlan huge({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 200000000, 1);
    EXPECT_EQ(huge.Fault(), "");
    const auto lists = huge.LongLived(4);
    EXPECT_EQ(lists.size(0), 500000000u);
    // The last job of the last process is dealing position 499999999 * 4 + 3 = 1999999999: tenth
    // level, last seed.
    EXPECT_EQ(lists.job(3, 499999999), 9 * 200000000 + 199999999);
}

TEST(BattlePlan, MoreBattlesThanOneRunPlaysAreToldInWords) {
    const BattlePlan plan({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 300000000, 1);
    // The limit is the largest 32-bit signed int; divided by 10 levels it leaves 214748364 seeds.
    EXPECT_EQ(
        plan.Fault(),
        "--seeds 300000000 on 10 levels is 3000000000 battles; one run plays at most 2147483647 (--seeds at "
        "most 214748364 here)");
}

// A shard's plan numbers exactly the pairs the shard holds, in level and seed order, and its
// long-lived processes play each of them once.
TEST(BattlePlan, AShardsPlanHoldsItsOwnPairsInLevelAndSeedOrder) {
    const std::vector<int> levels = {2, 3, 4, 5, 7};
    for (const char* text : {"1/1", "1/3", "3/3", "2/4", "5/7"}) {
        SCOPED_TRACE(text);
        const app::sim::Shard shard = app::sim::Shard::Parse(text);
        const BattlePlan plan(levels, 5, 8, shard);
        std::vector<std::pair<int, std::uint64_t>> expected;
        for (const int level : levels) {
            for (std::uint64_t seed = 8; seed < 13; ++seed) {
                if (shard.Holds(level, seed)) expected.emplace_back(level, seed);
            }
        }
        std::vector<std::pair<int, std::uint64_t>> planned;
        for (int i = 0; i < plan.Count(); ++i) planned.emplace_back(plan.LevelOf(i), plan.SeedOf(i));
        EXPECT_EQ(planned, expected);
        for (const int jobs : {1, 3, 40}) {
            std::vector<int> played;
            for (const auto& list : Lists(plan.LongLived(jobs)))
                played.insert(played.end(), list.begin(), list.end());
            // Dealing order differs from numbering, so sort first; a battle dealt twice or left
            // out then breaks the equality.
            std::sort(played.begin(), played.end());
            std::vector<int> all(static_cast<std::size_t>(plan.Count()));
            for (int i = 0; i < plan.Count(); ++i) all[static_cast<std::size_t>(i)] = i;
            EXPECT_EQ(played, all) << jobs << " jobs";
        }
    }
}

}  // namespace
