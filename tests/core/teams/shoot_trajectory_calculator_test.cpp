/*
 * Pins down the numbers of a shot: first the sampled flight arc, then the result that turns a drag
 * into a direction and a power. The arc tests compare with points worked out by hand or from the
 * closed form, all relative to a launch at (0, 0). The result tests cover both ways to build one,
 * from two points and from a ready direction and power.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/teams/bastion_shoot_slingshot_result.h"
#include "core/teams/shoot_trajectory_calculator.h"

namespace Core::Teams {
namespace {

using platform::Vec2;

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(ShootTrajectoryCalculator, FourPointsOfASteepShotFollowTheBallisticArc) {
    const ShootTrajectoryCalculator calculator(-10.0f, 4);
    // Force 100 on mass 1 launches at speed 10, so the velocity is (6, 8), the flight lasts 2 * 8
    // / 10 = 1.6 and four points lie 0.4 apart. At 0.4 that gives x = 2.4 and y = 3.2 - 0.8 = 2.4.
    const std::vector<Vec2> points = calculator.CalculateTrajectory({0.6f, 0.8f}, 100.0f, 1.0f);
    const std::vector<Vec2> expected{{0, 0}, {2.4f, 2.4f}, {4.8f, 3.2f}, {7.2f, 2.4f}};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) ExpectNear(points[i], expected[i]);
}

TEST(ShootTrajectoryCalculator, MassSlowsTheShotAndEveryPointLiesOnTheArc) {
    // Mass 2 halves the launch speed; every point is the closed form x = vx t,
    // y = vy t - 5 t^2 at its sampled time.
    const ShootTrajectoryCalculator calculator(-10.0f, 20);
    const Vec2 direction = Vec2{1.0f, 1.0f}.Normalized();
    const std::vector<Vec2> points = calculator.CalculateTrajectory(direction, 200.0f, 2.0f);
    ASSERT_EQ(points.size(), 20u);
    // The launch speed is force over mass times 0.1, here 10; with mass 1 it would be 20.
    const float v = 200.0f / 2.0f * 0.1f;
    const float vx = direction.x * v, vy = direction.y * v;
    const float flight = 2.0f * vy / 10.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Divided by the number of points, not by one less, so the last sample is at 19/20 of the
        // flight and the landing itself is not among the points.
        const float t = flight * static_cast<float>(i) / 20.0f;
        ExpectNear(points[i], {vx * t, vy * t - 5.0f * t * t}, 1e-3f);
    }
}

TEST(ShootTrajectoryCalculator, LevelOrDownwardAimsAndEmptyCounts) {
    const ShootTrajectoryCalculator level(-10.0f, 5);
    // With no upward speed the flight time is zero, so all five samples fall on the launch point.
    for (Vec2 p : level.CalculateTrajectory({1.0f, 0.0f}, 100.0f, 1.0f)) ExpectNear(p, {0, 0});

    // A downward aim samples the arc at negative times: behind and above the launch point.
    const ShootTrajectoryCalculator down(-10.0f, 2);
    const std::vector<Vec2> behind = down.CalculateTrajectory({0.6f, -0.8f}, 100.0f, 1.0f);
    ASSERT_EQ(behind.size(), 2u);
    // The velocity is (6, -8) and the flight time -1.6. The second of two points is at -0.8: x =
    // -4.8 and y = 6.4 - 3.2 = 3.2.
    ExpectNear(behind[1], {-4.8f, 3.2f});

    EXPECT_TRUE(ShootTrajectoryCalculator(-10.0f, 0).CalculateTrajectory({0.6f, 0.8f}, 1, 1).empty());
    EXPECT_TRUE(ShootTrajectoryCalculator(-10.0f, -3).CalculateTrajectory({0.6f, 0.8f}, 1, 1).empty());
}

TEST(BastionShootSlingshotResult, DragGivesDirectionAndShareOfFullPower) {
    struct Case {
        Vec2 pin, offset, direction;
        float power;
    };
    // Power is the length over 8, capped at 1: (3, 4) gives 5/8, (30, 40) is cut to 1 and a drag
    // of exactly 8 just reaches it. Equal points give a zero direction, and so does a drag of
    // about a millionth, too short to be normalized.
    const Case cases[] = {
        {{0, 0}, {3, 4}, {0.6f, 0.8f}, 0.625f}, {{0, 0}, {30, 40}, {0.6f, 0.8f}, 1.0f},
        {{10, 2}, {10, 2}, {0, 0}, 0.0f},       {{1, 1}, {1, 9}, {0, 1}, 1.0f},
        {{5, 5}, {5.000001f, 5}, {0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        const BastionShootSlingshotResult result(c.pin, c.offset);
        ExpectNear(result.Direction(), c.direction);
        EXPECT_NEAR(result.Power(), c.power, 1e-6f);
    }
}

TEST(BastionShootSlingshotResult, DirectionAndPowerAreKeptAsGiven) {
    // A power above 1 passes through this constructor uncapped, and the direction is not
    // normalized. The enemy's shots need both.
    const BastionShootSlingshotResult result(Vec2{-0.5f, 0.5f}, 14.9f);
    ExpectNear(result.Direction(), {-0.5f, 0.5f});
    EXPECT_FLOAT_EQ(result.Power(), 14.9f);
}

}  // namespace
}  // namespace Core::Teams
