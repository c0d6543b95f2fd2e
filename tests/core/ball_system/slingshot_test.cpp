/*
 * Works a Slingshot from the shipped template through a hand-driven input, where raising `drag`
 * aims and raising `released` launches. Inserting a ball freezes it at the slingshot, each drag
 * turns the indicator toward the dragged point, and the release sends the ball off toward the last
 * one with LaunchForce. Expected directions are the drag point minus the slingshot's place at
 * (2.5, 2), brought to length one. Other tests cover the band, separate inputs, letting go of the
 * input on destruction, and whether the tuned force reaches both walls.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/ball_system/ball.h"
#include "core/ball_system/launch/slingshot_system/aim_trajectory.h"
#include "core/ball_system/launch/slingshot_system/slingshot.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/line_strip.h"
#include "throw_test_world.h"

namespace Core::BallSystem::Launch::SlingshotSystem {
namespace {

using platform::Vec2;
using platform::Vec3;

class SlingshotOnShippedTemplate : public testing::Test {
protected:
    Testing::ThrowTestWorld w;
    Testing::ManualLauncherInput input;

    static bool IndicatorShown(const Slingshot& slingshot) {
        // Needs a slingshot that has an aim trajectory, which the test of the template asserts.
        return slingshot.GetAimTrajectory()->GetObject().IsActiveInHierarchy();
    }
    /// The indicator's forward axis in the plane of play.
    static Vec2 IndicatorDirection(const Slingshot& slingshot) {
        const Vec3 forward = slingshot.GetAimTrajectory()->GetObject().Forward();
        return {forward.x, forward.y};
    }
    // A zero vector would divide by zero, so callers pass only points away from the slingshot.
    static Vec2 Unit(Vec2 v) { return v / v.Magnitude(); }
};

TEST_F(SlingshotOnShippedTemplate, TheTemplateIsTunedAndComplete) {
    Slingshot& slingshot = w.NewSlingshot(input);
    EXPECT_GT(slingshot.LaunchForce(), 0.0f);
    EXPECT_NE(slingshot.CameraAnchor(), nullptr);
    ASSERT_NE(slingshot.GetAimTrajectory(), nullptr);
    EXPECT_FALSE(IndicatorShown(slingshot));
    // The expected directions in the tests below are worked out from this place; moving the
    // slingshot means changing them too.
    EXPECT_NEAR(slingshot.GetObject().Position().x, 2.5f, 1e-6f);
    EXPECT_NEAR(slingshot.GetObject().Position().y, 2.0f, 1e-6f);
}

TEST_F(SlingshotOnShippedTemplate, DragsAimTheHeldBallAndTheIndicatorAndReleaseLaunchesTowardTheLast) {
    Slingshot& slingshot = w.NewSlingshot(input);
    std::vector<IBall*> launched;
    slingshot.Launched().Subscribe([&](IBall& ball) { launched.push_back(&ball); });

    // Before a ball is inserted, neither a drag nor a release may have an effect.
    input.drag.Raise({0.0f, 0.0f});
    EXPECT_FALSE(IndicatorShown(slingshot)) << "a drag with no ball shows nothing";
    input.released.Raise();
    EXPECT_TRUE(launched.empty());

    Ball& ball = w.NewBall();
    slingshot.InsertBall(ball);
    EXPECT_TRUE(ball.IsFrozen());
    EXPECT_NEAR(ball.Position().x, 2.5f, 1e-6f);
    EXPECT_FALSE(IndicatorShown(slingshot));

    // The directions differ widely so that only the last can explain the launch: (0.5, -6) minus
    // (2.5, 2) is (-2, -8), about (-0.24, -0.97) at length one.
    const Vec2 drags[] = {{-3.0f, -1.0f}, {6.0f, -5.0f}, {0.5f, -6.0f}};
    for (Vec2 drag : drags) {
        input.drag.Raise(drag);
        EXPECT_TRUE(IndicatorShown(slingshot));
        const Vec2 expected = Unit(drag - Vec2{2.5f, 2.0f});
        const Vec2 shown = IndicatorDirection(slingshot);
        EXPECT_NEAR(shown.x, expected.x, 1e-4f);
        EXPECT_NEAR(shown.y, expected.y, 1e-4f);
    }
    // Gives gravity five frames in which a ball that was not frozen would drop.
    w.app.Step(5);
    EXPECT_NEAR(ball.Position().y, 2.0f, 1e-5f) << "held frozen while aiming";

    input.released.Raise();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], &ball);
    EXPECT_FALSE(IndicatorShown(slingshot));
    EXPECT_FALSE(ball.IsFrozen());
    const Vec2 expected = Unit(drags[2] - Vec2{2.5f, 2.0f}) * slingshot.LaunchForce();
    // Read before the next step, so gravity has not yet changed the launch velocity.
    EXPECT_NEAR(ball.Velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(ball.Velocity().y, expected.y, 1e-4f);
    EXPECT_EQ(ball.Velocity().z, 0.0f);

    // The slingshot is empty again, so this repeats the checks from the start, now after a launch.
    input.released.Raise();
    input.drag.Raise({9.0f, 9.0f});
    EXPECT_EQ(launched.size(), 1u) << "one launch per inserted ball";
    EXPECT_FALSE(IndicatorShown(slingshot));
}

TEST_F(SlingshotOnShippedTemplate, AReleaseWithoutADragLaunchesTowardWhereTheBallLastLooked) {
    Slingshot& slingshot = w.NewSlingshot(input);
    Ball& ball = w.NewBall();
    slingshot.InsertBall(ball);
    input.released.Raise();
    // A ball that was never aimed looks at the origin: (-2.5, -2) has a length of about 3.2, which
    // gives a direction of about (-0.78, -0.62).
    const Vec2 expected = Unit(Vec2{0.0f, 0.0f} - Vec2{2.5f, 2.0f}) * slingshot.LaunchForce();
    EXPECT_NEAR(ball.Velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(ball.Velocity().y, expected.y, 1e-4f);
}

TEST_F(SlingshotOnShippedTemplate, TwoSlingshotsOnOneSpotListenOnlyToTheirOwnInput) {
    Testing::ManualLauncherInput other;
    Slingshot& first = w.NewSlingshot(input);
    Slingshot& second = w.NewSlingshot(other);
    Ball& firstBall = w.NewBall();
    Ball& secondBall = w.NewBall();
    // Both balls end up in the same place, so only the separate inputs can keep the two slingshots
    // apart.
    first.InsertBall(firstBall);
    second.InsertBall(secondBall);
    input.drag.Raise({-4.0f, 2.0f});
    EXPECT_TRUE(IndicatorShown(first));
    EXPECT_FALSE(IndicatorShown(second));
    input.released.Raise();
    EXPECT_TRUE(firstBall.IsLaunched());
    EXPECT_FALSE(secondBall.IsLaunched());
    EXPECT_TRUE(secondBall.IsFrozen());
}

TEST_F(SlingshotOnShippedTemplate, TheBandStretchesBackFromTheAimAndRelaxesAtTheLaunch) {
    Slingshot& slingshot = w.NewSlingshot(input);
    auto* band = slingshot.GetObject().GetComponentInChildren<platform::LineStrip>();
    ASSERT_NE(band, nullptr);
    Ball& ball = w.NewBall();
    slingshot.InsertBall(ball);
    // Straight below the slingshot, so the aim is (0, -1) and the pouch has to move up without any
    // shift in x.
    input.drag.Raise({2.5f, -8.0f});
    w.app.Step();
    // The middle point of the strip is the pouch. Its x is expected near 0 and not 2.5, so it is
    // measured from the slingshot and not from the world's origin.
    const Vec3 pouch = band->Point(band->PointCount() / 2);
    EXPECT_GT(pouch.y, 0.5f) << "pulled up, away from a throw straight down";
    EXPECT_NEAR(pouch.x, 0.0f, 1e-5f);
    input.released.Raise();
    w.app.Step();
    EXPECT_NEAR(band->Point(band->PointCount() / 2).y, 0.0f, 1e-5f);
}

TEST_F(SlingshotOnShippedTemplate, DestroyingItLetsGoOfItsInputAndASecondTimeIsHarmless) {
    Slingshot& slingshot = w.NewSlingshot(input);
    // Establishes that there was one subscription to each event, so that the zeros below mean it
    // was given up.
    EXPECT_EQ(input.drag.Count(), 1u);
    EXPECT_EQ(input.released.Count(), 1u);
    slingshot.DestroySelf();
    slingshot.DestroySelf();
    EXPECT_EQ(input.drag.Count(), 0u);
    EXPECT_EQ(input.released.Count(), 0u);
    w.app.Step();
    EXPECT_EQ(w.World().FindObjectOfType<Slingshot>(), nullptr);
    // A handler left behind would now be called for a slingshot that is gone.
    input.drag.Raise({1.0f, 1.0f});
    input.released.Raise();
}

// The launch speed is tuned on the field's layout: the slingshot at (2.5, 2), the pit
// x in [-6, 11] down to y = -26. Aimed sideways, a ball must clear either wall's line before
// it has fallen to the bottom, so every part of the field can be reached.
TEST_F(SlingshotOnShippedTemplate, TheLaunchSpeedReachesEitherSideOfTheField) {
    // A point to drag to and the x of the wall line the ball has to reach on that side.
    struct Side {
        Vec2 drag;
        float wallX;
    };
    // Both points are level with the slingshot, so the launch is horizontal, and both walls are
    // equally far: 2.5 + 6 and 11 - 2.5 are 8.5.
    for (const Side side : {Side{{-20.0f, 2.0f}, -6.0f}, Side{{20.0f, 2.0f}, 11.0f}}) {
        Testing::ManualLauncherInput own;
        Slingshot& slingshot = w.NewSlingshot(own);
        Ball& ball = w.NewBall();
        slingshot.InsertBall(ball);
        own.drag.Raise(side.drag);
        own.released.Raise();
        const bool reached = w.app.RunUntil(
            [&] {
                // The sign of wallX picks the comparison, which works because the left wall lies
                // below zero and the right one above.
                return side.wallX < 0 ? ball.Position().x <= side.wallX : ball.Position().x >= side.wallX;
            },
            600);
        EXPECT_TRUE(reached);
        // Reaching the line is not enough: the ball may fall at most 28 units on the way, from y =
        // 2 to -26.
        EXPECT_GT(ball.Position().y, -26.0f) << "reached x = " << side.wallX << " only below the field";
        ball.DestroySelf();
        // The slingshot has to let go of `own` before that input goes out of scope at the end of
        // the round.
        slingshot.DestroySelf();
    }
}

}  // namespace
}  // namespace Core::BallSystem::Launch::SlingshotSystem
