#include <gtest/gtest.h>

#include <cmath>

#include "core/teams/enemy/enemy_bastion_shoot_slingshot_input.h"

namespace Core::Teams::Enemy {
namespace {

using platform::Vec2;

TEST(EnemyBastionShootSearch, PicksTheCandidateThatComesDownNearestTheTarget) {
    struct Case {
        const char* what;
        Vec2 target;
        float power;
    };
    // From (0, 0) along (-0.5, 0.5): power p launches at 32 p / sqrt(2) on each axis; the 20th
    // point of the arc (19/20 of the flight) of power 1 lies at (-48.64, 2.432).
    const Case cases[] = {
        {"the arc of power 1 itself", {-48.64f, 2.432f}, 1.0f},
        {"a target to the right: nothing beats not shooting", {10.0f, 0.0f}, 0.0f},
        {"a target past power 1, between two steps", {-100.0f, 0.0f}, 1.4f},
    };
    const EnemyBastionShootSlingshotInput input;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto best = input.CalculateBest({0.0f, 0.0f}, c.target);
        EXPECT_NEAR(best.Power, c.power, 1e-4f);
        ASSERT_EQ(best.Trajectory.size(), 20u);
        const Vec2 landing = best.Trajectory.back();
        EXPECT_NEAR(best.DistanceToTarget, (landing - c.target).Magnitude(), 1e-4f);
    }
}

TEST(EnemyBastionShootSearch, TriesOneHundredFiftyPowersAndPrefersTheWeakestAmongEquals) {
    const EnemyBastionShootSlingshotInput input;
    // Far out of reach to the left: the strongest candidate (just under 15) comes nearest.
    const auto strongest = input.CalculateBest({0.0f, 0.0f}, {-1e6f, 0.0f});
    EXPECT_NEAR(strongest.Power, 14.9f, 0.01f);
    // A target on the aiming bastion itself: only the power-0 arc ends there.
    const auto none = input.CalculateBest({5.0f, 7.0f}, {5.0f, 7.0f});
    EXPECT_EQ(none.Power, 0.0f);
    EXPECT_EQ(none.DistanceToTarget, 0.0f);
}

TEST(EnemyBastionShootSearch, TheSearchIsRelativeToTheAimingBastion) {
    const EnemyBastionShootSlingshotInput input;
    const auto atOrigin = input.CalculateBest({0.0f, 0.0f}, {-48.64f, 2.432f});
    const auto moved = input.CalculateBest({25.0f, 3.0f}, {25.0f - 48.64f, 3.0f + 2.432f});
    EXPECT_EQ(atOrigin.Power, moved.Power);
    EXPECT_NEAR(moved.DistanceToTarget, atOrigin.DistanceToTarget, 1e-3f);
}

}  // namespace
}  // namespace Core::Teams::Enemy
