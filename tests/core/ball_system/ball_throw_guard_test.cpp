/*
 * Checks the guard that ends a throw when the ball comes to rest or leaves the level without
 * reaching the respawn zone, and that it spares a held or still rolling ball. The fixture lays a
 * ledge, and Throw() launches a ball with a frozen copy and counts the ball's respawn events in
 * `ended`. Tests that wait for an end step the app until that count rises or a frame limit runs
 * out, then look at the count, the warning and the time. Rest time and level bounds are read from
 * the shipped component and not repeated here.
 */
#include <gtest/gtest.h>

#include "core/ball_system/ball.h"
#include "core/ball_system/ball_throw_guard.h"
#include "core/level_environment/ball_zones/ball_respawn_zone.h"
#include "platform/base/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "throw_test_world.h"

namespace Core::BallSystem {
namespace {

using platform::LogLevel;
using platform::Vec3;

/// A thrown ball that can never reach the bottom must still end its throw, as the respawn zone
/// would have ended it.
class BallThrowGuardOnShippedBall : public testing::Test {
protected:
    // The members are built before this body runs, so `w` is ready although it is declared further
    // down.
    BallThrowGuardOnShippedBall() {
        platform::SceneObject& floor = w.World().CreateObject("Ledge");
        floor.SetPosition({0.0f, -1.0f, 0.0f});
        floor.AddComponent<platform::BoxCollider>().SetSize({6.0f, 1.0f, 4.0f});
    }

    /// A launched ball with a copy, counting its own respawn events.
    Ball& Throw(Vec3 at, platform::Vec2 toward, float force) {
        Ball& ball = w.NewBall();
        ball.SetPosition(at);
        ball.LookAt(toward);
        ball.Launch(force);
        // Subscribed before the app takes another step, so an event raised while stepping is not
        // missed.
        ball.EnteredRespawnZone().Subscribe([this](IBall&) { ++ended; });
        copy = &static_cast<Ball&>(ball.Dublicate());
        // Frozen 40 units above, the copy stays clear of the ledge and the thrown ball. It can
        // therefore vanish only along with the ball.
        copy->SetPosition({at.x, at.y + 40.0f, 0.0f});
        copy->ToggleFreeze(true);
        return ball;
    }
    int Balls() { return static_cast<int>(w.World().FindObjectsOfType<Ball>().size()); }
    double Seconds() { return w.World().Time().time; }

    Testing::ThrowTestWorld w;
    Ball* copy = nullptr;
    int ended = 0;
};

TEST_F(BallThrowGuardOnShippedBall, TheShippedBallsCarryIt) {
    for (auto* prefab : {w.player.get(), w.enemy.get()}) {
        // Create throws on a factory that was not initialised, so this has to come first for
        // either team.
        prefab->TeamData().BallFactory().Initalize(w.World(), w.fx.CreateFXPlayer());
        IBall& ball = prefab->TeamData().BallFactory().Create();
        const auto* guard = static_cast<Ball&>(ball).GetComponent<BallThrowGuard>();
        ASSERT_NE(guard, nullptr);
        EXPECT_LE(guard->LevelMin().x, -30.0f) << "the whole map lies inside";
        EXPECT_GE(guard->LevelMax().x, 30.0f);
    }
}

TEST_F(BallThrowGuardOnShippedBall, ABallRestingOnALedgeEndsItsThrowThroughTheLevelsZoneWithAWarning) {
    platform::SceneObject& bottom = w.World().CreateObject("Bottom");
    // Far below the ledge that holds the ball, so the zone hears of it through the guard and not
    // through contact.
    bottom.SetPosition({0.0f, -50.0f, 0.0f});
    auto& zone = bottom.AddComponent<LevelEnviroment::BallZones::BallRespawnZone>();
    int levelHeard = 0;
    zone.BallEntered.Subscribe([&](IBall&, LevelEnviroment::BallZones::BallRespawnZone&) {
        // Checked inside the callback, the one moment at which the order of the two events can be
        // seen.
        EXPECT_EQ(ended, 0) << "the level hears it before the team";
        ++levelHeard;
    });
    platform::LogCapture log;
    Ball& ball = Throw({0.0f, 0.0f, 0.0f}, {0.0f, -5.0f}, 0.5f);
    // Read now, because the ball is destroyed soon after its throw ends.
    const float rest = ball.GetComponent<BallThrowGuard>()->RestSeconds();
    w.app.RunUntil([&] { return ended > 0; }, 60 * 10);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(levelHeard, 1);
    // The clock also covers the short drop onto the ledge, hence the two seconds allowed on top of
    // the rest time.
    EXPECT_GE(Seconds(), rest);
    EXPECT_LT(Seconds(), rest + 2.0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "came to rest"), 1);
    w.app.Step();
    EXPECT_EQ(Balls(), 0) << "the ball went with its copy";
}

TEST_F(BallThrowGuardOnShippedBall, ABallThatLeavesTheLevelEndsItsThrowEvenWithNoZone) {
    // Without gravity the ball keeps a straight path at its launch speed, so the moment it leaves
    // can be worked out.
    w.World().Service<platform::PhysicsWorld>().SetGravity({});
    platform::LogCapture log;
    Ball& ball = Throw({0.0f, 5.0f, 0.0f}, {-10.0f, 5.0f}, 30.0f);
    const float left = ball.GetComponent<BallThrowGuard>()->LevelMin().x;
    w.app.RunUntil([&] { return ended > 0; }, 60 * 5);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "left the level"), 1);
    // Distance over speed plus a short allowance: a bound at -60 would give 60 / 30 + 0.2 = 2.2
    // seconds.
    EXPECT_LT(Seconds(), (0.0 - left) / 30.0 + 0.2) << "as soon as it is out";
    w.app.Step();
    EXPECT_EQ(Balls(), 0);
}

TEST_F(BallThrowGuardOnShippedBall, ABallHeldInTheSlingshotOrStillRollingIsLeftAlone) {
    Testing::ManualLauncherInput input;
    auto& slingshot = w.NewSlingshot(input);
    Ball& held = w.NewBall();
    slingshot.InsertBall(held);
    // Feeds the same counter as Throw(), so one check for zero at the end covers both balls.
    held.EnteredRespawnZone().Subscribe([this](IBall&) { ++ended; });
    // Rolling slowly along a long floor: never still for the rest time.
    platform::SceneObject& floor = w.World().CreateObject("Floor");
    floor.SetPosition({0.0f, -21.0f, 0.0f});
    floor.AddComponent<platform::BoxCollider>().SetSize({80.0f, 1.0f, 4.0f});
    Ball& rolling = Throw({-30.0f, -20.0f, 0.0f}, {30.0f, -20.0f}, 2.0f);
    w.app.Step(60 * 8);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(held.IsFrozen());
    // Starting at -30, it has to have covered more than 10 units, which shows that it really was
    // rolling.
    EXPECT_GT(rolling.Position().x, -20.0f);
}

}  // namespace
}  // namespace Core::BallSystem
