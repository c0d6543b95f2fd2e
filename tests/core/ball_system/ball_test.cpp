/*
 * Puts balls made from the shipped template through launching, freezing, copying, contact and
 * destruction in the world that ThrowTestWorld provides. Launch speed and the number of balls in
 * flight are read straight after the call, while movement, turning, effects and removal are
 * checked after stepping the app. Copies made with Dublicate belong to the same throw as the ball
 * they came from: they share its count and its result record, and they go when it is destroyed.
 * The tests check this through copies of copies as well.
 */
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/ball_system/ball.h"
#include "core/fx/fx_effect.h"
#include "core/points/point_object.h"
#include "core/teams/team_ball_throw_result.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/math/quat.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "throw_test_world.h"

namespace Core::BallSystem {
namespace {

using platform::Vec2;
using platform::Vec3;

class BallOnShippedTemplate : public testing::Test {
protected:
    Testing::ThrowTestWorld w;

    // Searches the whole world, so it also finds copies and balls that no test variable refers to.
    int BallCount() { return static_cast<int>(w.World().FindObjectsOfType<Ball>().size()); }
    int PlayingEffects(const std::string& id) {
        int count = 0;
        // An effect object that exists but has stopped playing is not counted, which lets a test
        // see an effect end.
        for (FX::FXEffect* fx : w.World().FindObjectsOfType<FX::FXEffect>())
            if (fx->IsPlaying() && fx->ID() == id) ++count;
        return count;
    }
};

TEST_F(BallOnShippedTemplate, AFactoryNoTeamFactoryInitialisedMakesNoBall) {
    // A prefab of the test's own, on which Initalize is not called before Create.
    Teams::TeamPrefab fresh = *w.Loader().LoadData<Teams::TeamPrefab>({"data/teams/player_team.json"});
    try {
        fresh.TeamData().BallFactory().Create();
        // Without this line a factory that quietly made a ball would skip the check of the
        // message.
        FAIL() << "an uninitialised factory made a ball";
    } catch (const platform::ApplicationError& error) {
        EXPECT_STREQ(error.what(), "BallFactory not initialized. Use Initialize()");
    }
    EXPECT_EQ(BallCount(), 0);
}

TEST_F(BallOnShippedTemplate, TheTemplateIsADynamicSphereWithItsAnchor) {
    Ball& ball = w.NewBall();
    auto* body = ball.GetComponent<platform::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->UseGravity());
    EXPECT_NE(ball.CameraAnchor(), nullptr);
    EXPECT_FALSE(ball.IsLaunched());
}

// With `looks` false LookAt is not called and `lookAt` is ignored. `expectedDirection` has length
// one, or zero where no speed is expected, and is scaled by the launch force of 10.
struct LaunchCase {
    const char* name;
    Vec3 ballAt;
    bool looks;
    Vec2 lookAt;
    Vec2 expectedDirection;
};

TEST_F(BallOnShippedTemplate, LaunchGivesForceTowardTheLastLookAtPointInThePlane) {
    // In the first case the ball at (3, 4) is 5 units from the origin, so the direction is (-0.6,
    // -0.8) and the velocity (-6, -8). In the second the distance is about 0.000001, too short to
    // give a direction, and the speed has to be zero.
    const LaunchCase cases[] = {
        {"no LookAt heads for the origin", {3.0f, 4.0f, 0.0f}, false, {}, {-0.6f, -0.8f}},
        {"LookAt its own place gives no speed", {1.0f, 1.0f, 0.0f}, true, {1.0f, 1.000001f}, {0.0f, 0.0f}},
        {"toward (0.6, -0.8)", {0.0f, 0.0f, 0.0f}, true, {3.0f, -4.0f}, {0.6f, -0.8f}},
        {"a ball off the plane still flies in it", {0.0f, 0.0f, 2.0f}, true, {-5.0f, 0.0f}, {-1.0f, 0.0f}},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes a new ball, since a look-at point or launched state left from the case
        // before would change the result.
        Ball& ball = w.NewBall();
        ball.SetPosition(c.ballAt);
        if (c.looks) ball.LookAt(c.lookAt);
        ball.Launch(10.0f);
        const Vec3 v = ball.Velocity();
        EXPECT_NEAR(v.x, c.expectedDirection.x * 10.0f, 1e-4f);
        EXPECT_NEAR(v.y, c.expectedDirection.y * 10.0f, 1e-4f);
        // Compared exactly, because even a tiny speed in z would carry the ball out of the plane
        // over time.
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_TRUE(ball.IsLaunched());
    }
}

TEST_F(BallOnShippedTemplate, LaunchingAFrozenBallWarnsAndItStaysPut) {
    Ball& ball = w.NewBall();
    ball.SetPosition({0.0f, 5.0f, 0.0f});
    ball.ToggleFreeze(true);
    // The target lies level with the ball, so a launch that got through would show in x and
    // gravity acting on it would show in y.
    ball.LookAt({10.0f, 5.0f});
    platform::LogCapture log;
    ball.Launch(10.0f);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning,
                        "Ball is Frozen. No velocity can be applied. Use ToggleFreeze(false)"),
              1);
    w.app.Step(10);
    EXPECT_NEAR(ball.Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(ball.Position().y, 5.0f, 1e-4f);
}

TEST_F(BallOnShippedTemplate, AFlyingBallTurnsItsUpAxisAlongItsVelocity) {
    // With gravity on, the resting ball would fall, gain a velocity and turn along it.
    w.World().Service<platform::PhysicsWorld>().SetGravity({});
    Ball& resting = w.NewBall();
    resting.SetPosition({-20.0f, 0.0f, 0.0f});
    const platform::Quat turned = platform::Quat::Euler(10.0f, 20.0f, 30.0f);
    resting.GetObject().SetRotation(turned);
    Ball& moving = w.NewBall();
    moving.SetPosition({20.0f, 0.0f, 0.0f});
    moving.SetVelocity({4.0f, 0.0f, 0.0f});
    w.app.Step();
    // Both rotations pass through the same conversion to angles, so the comparison does not depend
    // on which of several equal sets of angles it picks.
    const Vec3 restingEuler = resting.GetObject().Rotation().EulerAngles();
    const Vec3 turnedEuler = turned.EulerAngles();
    EXPECT_NEAR(restingEuler.x, turnedEuler.x, 1e-3f);
    EXPECT_NEAR(restingEuler.y, turnedEuler.y, 1e-3f);
    EXPECT_NEAR(restingEuler.z, turnedEuler.z, 1e-3f);
    const Vec3 up = moving.GetObject().Rotation() * Vec3::Up();
    EXPECT_NEAR(up.x, 1.0f, 1e-4f);
    EXPECT_NEAR(up.y, 0.0f, 1e-4f);
    const Vec3 euler = moving.GetObject().Rotation().EulerAngles();
    EXPECT_NEAR(euler.x, 90.0f, 1e-2f);
    // At a pitch of 90 degrees yaw and roll turn about the same axis, and only their difference is
    // fixed. Adding 360 before fmod brings equal differences together: 0 - 270 gives 90, and 90 -
    // 0 gives 450 and then 90.
    EXPECT_NEAR(std::fmod(euler.y - euler.z + 360.0f, 360.0f), 90.0f, 1e-2f);
}

TEST_F(BallOnShippedTemplate, DestroyingTheThrownBallTakesEveryCopyWithIt) {
    Ball& ball = w.NewBall();
    ball.SetPosition({1.0f, 2.0f, 0.0f});
    ball.SetVelocity({0.0f, -3.0f, 0.0f});
    // The cast is not checked at run time; it holds only as long as a Ball's duplicate is itself a
    // Ball.
    Ball& copy = static_cast<Ball&>(ball.Dublicate());
    Ball& copyOfCopy = static_cast<Ball&>(copy.Dublicate());
    Ball& second = static_cast<Ball&>(ball.Dublicate());
    EXPECT_NEAR(copy.Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(copy.Velocity().y, -3.0f, 1e-5f);
    EXPECT_FALSE(copy.IsLaunched());
    // The thrown ball, its two direct copies and the copy's copy make four, and the count is the
    // same whichever of them is asked.
    EXPECT_EQ(ball.BallsInFlight(), 4);
    EXPECT_EQ(copyOfCopy.BallsInFlight(), 4);
    // A copy that reached the bottom on its own is gone before its parent.
    second.DestroySelf();
    w.app.Step();
    EXPECT_EQ(ball.BallsInFlight(), 3);
    ball.DestroySelf();
    // Called twice before the next frame: the repeated call has to be harmless.
    ball.DestroySelf();
    w.app.Step();
    EXPECT_EQ(BallCount(), 0);
}

TEST_F(BallOnShippedTemplate, CopiesCollectIntoTheThrowsRecordOnlyWhileItCollects) {
    // Each call makes another point object, so the pointers compared below tell the hits apart.
    auto point = [&]() -> Points::PointObject& {
        return *w.Loader()
                    .Instantiate({"templates/points/stickman_point.json"})
                    .GetComponentInChildren<Points::PointObject>();
    };
    // The team reference is empty, since only the collected points matter here. The pointer is
    // shared, so the test can read the record while the ball fills it.
    auto record = std::make_shared<Teams::TeamBallThrowResult>(platform::Ref<Teams::ITeam>());
    Ball& ball = w.NewBall();
    Points::PointObject& early = point();
    ball.OnBallHittedPoint(early);
    EXPECT_EQ(record->CollectedPointsCount(), 0) << "not collecting before the attack starts";
    ball.OnAttackStart(record);
    Ball& copy = static_cast<Ball&>(ball.Dublicate());
    Ball& copyOfCopy = static_cast<Ball&>(copy.Dublicate());
    Points::PointObject& a = point();
    Points::PointObject& b = point();
    // The copy's copy hits first and the thrown ball second, and the record has to keep that
    // order.
    copyOfCopy.OnBallHittedPoint(a);
    ball.OnBallHittedPoint(b);
    ASSERT_EQ(record->CollectedPointsCount(), 2);
    EXPECT_EQ(record->CollectedPoints()[0].Get(), &a);
    EXPECT_EQ(record->CollectedPoints()[1].Get(), &b);
    // Compares the shared pointers, so it has to be the very record given at the start and not an
    // equal one.
    EXPECT_EQ(ball.OnAttackEnd(), record);
    Ball& late = static_cast<Ball&>(ball.Dublicate());
    late.OnBallHittedPoint(point());
    ball.OnBallHittedPoint(point());
    EXPECT_EQ(record->CollectedPointsCount(), 2)
        << "a copy made after the end, and the ball itself, add nothing";
}

TEST_F(BallOnShippedTemplate, EveryContactSparksTheTeamsCollisionEffect) {
    platform::SceneObject& floor = w.World().CreateObject("Floor");
    floor.SetPosition({0.0f, -1.0f, 0.0f});
    floor.AddComponent<platform::BoxCollider>().SetSize({10.0f, 1.0f, 10.0f});
    Ball& ball = w.NewBall();
    ball.SetPosition({0.0f, 0.2f, 0.0f});
    EXPECT_EQ(PlayingEffects("BallCollision/Player"), 0);
    // Stops in the first frame in which the effect plays, so the count of one is taken before
    // later bounces can add to it.
    w.app.RunUntil([&] { return PlayingEffects("BallCollision/Player") > 0; }, 60);
    EXPECT_EQ(PlayingEffects("BallCollision/Player"), 1);
    // Given a lifetime of one second.
    w.app.Step(75);
    EXPECT_EQ(PlayingEffects("BallCollision/Player"), 0);
}

TEST_F(BallOnShippedTemplate, HoldingKDropsTheBallAUnitAFrameEvenWhenFrozen) {
    Ball& ball = w.NewBall();
    ball.SetPosition({0.0f, 10.0f, 0.0f});
    // Freezing keeps gravity out of the sum: three frames with the key down take the ball from 10
    // to 7, and the two frames after its release must add nothing.
    ball.ToggleFreeze(true);
    auto& input = w.World().Service<platform::Input>();
    input.SetKey(platform::Key::K, true);
    w.app.Step(3);
    input.SetKey(platform::Key::K, false);
    w.app.Step(2);
    EXPECT_NEAR(ball.Position().y, 7.0f, 1e-4f);
}

}  // namespace
}  // namespace Core::BallSystem
