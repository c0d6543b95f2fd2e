#include "app/sim/battle_run.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "sim_line.h"

namespace {

using testsupport::WithoutWallTime;

using app::sim::BattleOutcome;
using app::sim::BattleRun;
using app::sim::Bot;

TEST(BattleRun, TheSameLevelSeedAndBotPlayTheSameBattle) {
    // A slice of the first level: the player's throw, its feed and aim, and the enemy's reply.
    const BattleOutcome first = BattleRun::Play(SIEGEBALL_SOURCE_ASSETS, 1, 3, Bot::Kind::Aimer, 40.0);
    const BattleOutcome again = BattleRun::Play(SIEGEBALL_SOURCE_ASSETS, 1, 3, Bot::Kind::Aimer, 40.0);
    EXPECT_TRUE(first.error.empty()) << first.error;
    EXPECT_GE(first.turns, 2) << first.ToJson();
    EXPECT_FALSE(first.points.empty()) << first.ToJson();
    EXPECT_EQ(WithoutWallTime(first.ToJson()), WithoutWallTime(again.ToJson()));
    // Only the seed differs from the first battle, so a different hash shows that the seed affects
    // play.
    const BattleOutcome other = BattleRun::Play(SIEGEBALL_SOURCE_ASSETS, 1, 4, Bot::Kind::Aimer, 40.0);
    EXPECT_NE(other.hash, first.hash);
}

TEST(BattleRun, ABattleEndsWithAWinnerAndALineThatSaysSo) {
    const BattleOutcome battle = BattleRun::Play(SIEGEBALL_SOURCE_ASSETS, 1, 1, Bot::Kind::Aimer, 900.0);
    ASSERT_NE(battle.outcome, "stuck") << battle.ToJson();
    EXPECT_FALSE(battle.winner.empty());
    EXPECT_EQ(battle.points.size(), static_cast<std::size_t>(battle.turns));
    const std::string line = battle.ToJson();
    EXPECT_NE(line.find("\"outcome\": \"" + battle.outcome + "\""), std::string::npos) << line;
    EXPECT_EQ(line.find("\"phase\""), std::string::npos) << line;
}

TEST(BattleRun, AStuckBattleSaysWhichPhaseOfItsMoveItStoodIn) {
    // Stopped after two seconds: the player's first throw is under way.
    const BattleOutcome battle = BattleRun::Play(SIEGEBALL_SOURCE_ASSETS, 1, 3, Bot::Kind::Aimer, 2.0);
    ASSERT_EQ(battle.outcome, "stuck") << battle.ToJson();
    EXPECT_EQ(battle.phase, "throw");
    EXPECT_NE(battle.ToJson().find("\"phase\": \"throw\""), std::string::npos) << battle.ToJson();
}

TEST(BattleRun, ReadingEveryBodyAfterEveryFrameLeavesTheBattleAsItWas) {
    // What a debug view or a test does: look at every body between frames. Building the Bullet
    // objects a read finds due, at that moment rather than at the end of the frame, changed
    // battles.
    long reads = 0;
    auto readEverything = [&reads](platform::World& world) {
        for (platform::RigidBody* body : world.FindObjectsOfType<platform::RigidBody>()) {
            const platform::Vec3 seen =
                body->Velocity() + body->AngularVelocity() + body->WorldCenterOfMass();
            reads += body->IsSleeping() || seen.x > 1e30f ? 2 : 1;
        }
        for (platform::Collider* collider : world.FindObjectsOfType<platform::Collider>())
            reads += collider->AttachedBody() != nullptr ? 1 : 0;
    };
    const BattleOutcome plain = BattleRun::Play(SIEGEBALL_SOURCE_ASSETS, 1, 1, Bot::Kind::Aimer, 900.0);
    const BattleOutcome read =
        BattleRun::Play(SIEGEBALL_SOURCE_ASSETS, 1, 1, Bot::Kind::Aimer, 900.0, readEverything);
    EXPECT_GT(reads, 0);
    EXPECT_NE(plain.outcome, "stuck") << plain.ToJson();
    EXPECT_EQ(WithoutWallTime(read.ToJson()), WithoutWallTime(plain.ToJson()));
}

}  // namespace
