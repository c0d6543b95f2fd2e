/*
 * Pins the exact JSON line of a stuck battle: members left unset appear with their defaults, such
 * as a null winner, and quotes inside the error are escaped.
 */
#include "app/sim/battle_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app::sim::BattleOutcome;

TEST(BattleOutcome, AStuckBattleNamesItsPhaseAndItsError) {
    BattleOutcome stuck;
    stuck.level = 2;
    stuck.seed = 5;
    stuck.bot = "random";
    stuck.outcome = "stuck";
    stuck.phase = "aim";
    stuck.error = "the \"bastion\" is gone";
    stuck.hash = "00ff";
    // `turns` stays 0 in the expected line although two points are listed, so it is not derived
    // from them.
    stuck.points = {3, 0};
    EXPECT_EQ(
        stuck.ToJson(),
        R"({"level": 2, "seed": 5, "bot": "random", "outcome": "stuck", "winner": null, "turns": 0, )"
        R"("points": [3, 0], "game_seconds": 0.000, "wall_seconds": 0.000, "hash": "00ff", "phase": "aim", )"
        R"("error": "the \"bastion\" is gone"})");
}

}  // namespace
