/*
 * Checks the scalar and vector helpers against small tables of hand-worked values, plus loops that
 * step towards a target many times. Results that must land on a value are compared exactly, and
 * rounded ones within 1e-6. Vector == accepts small differences, so tests that need an exact
 * landing compare component by component instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace platform {
namespace {

TEST(MoveTowards, FloatStepsOvershootsAndNegativeDeltas) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // A negative delta steps away from the target: from 10 towards 0 by -2 gives 12. The last row
    // must return 0.3f itself, since the comparison is exact.
    const Case cases[] = {
        {0, 10, 3, 3},   {10, 0, 3, 7},   {0, 10, 10, 10}, {0, 10, 25, 10}, {-4, -10, 100, -10},
        {0, 10, -2, -2}, {10, 0, -2, 12}, {5, 5, 0, 5},    {0, 10, 0, 0},   {0.1f, 0.3f, 0.5f, 0.3f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

// Repeated steps that do not divide the distance evenly must end on the target itself,
// not a rounding error away from it (game code compares positions with ==).
TEST(MoveTowards, RepeatedStepsLandExactlyOnTheTarget) {
    float f = 0.0f;
    // Ten steps nominally cover the distance; the spare ones check that a value already on the
    // target stays there.
    for (int i = 0; i < 20; ++i) f = Mathf::MoveTowards(f, 1.0f, 0.1f);
    EXPECT_EQ(f, 1.0f);

    const Vec2 target2{3.3f, -7.1f};
    Vec2 v2{0.2f, 0.4f};
    // The distance is about 8.12, so some 116 steps of 0.07 reach the target, well within 200.
    for (int i = 0; i < 200; ++i) v2 = Vec2::MoveTowards(v2, target2, 0.07f);
    EXPECT_EQ(v2.x, target2.x);
    EXPECT_EQ(v2.y, target2.y);

    const Vec3 target3{1.1f, 2.2f, -3.3f};
    Vec3 v3{-0.7f, 0.3f, 0.9f};
    // About 4.95 to cover at 0.03 a step takes some 165 steps.
    for (int i = 0; i < 200; ++i) v3 = Vec3::MoveTowards(v3, target3, 0.03f);
    EXPECT_EQ(v3.x, target3.x);
    EXPECT_EQ(v3.y, target3.y);
    EXPECT_EQ(v3.z, target3.z);
}

TEST(MoveTowards, VectorsMoveAlongTheLineByTheDelta) {
    struct Case {
        Vec3 current, target;
        float maxDelta;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 2}, 1, {1.0f / 3, 2.0f / 3, 2.0f / 3}},
        {{0, 0, 0}, {1, 2, 2}, 3, {1, 2, 2}},
        {{0, 0, 0}, {1, 2, 2}, 50, {1, 2, 2}},
        // A negative delta moves away from the target.
        {{0, 0, 0}, {0, 0, 4}, -1, {0, 0, -1}},
        {{2, 2, 2}, {2, 2, 2}, -1, {2, 2, 2}},
        {{1, 1, 1}, {4, 5, 1}, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        const Vec3 r = Vec3::MoveTowards(c.current, c.target, c.maxDelta);
        EXPECT_NEAR(r.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(r.z, c.expected.z, 1e-6f);
        // The same case in 2D, dropping y, so the distance can differ from the 3D one: the first
        // row has 2.24 here instead of 3.
        const Vec2 r2 = Vec2::MoveTowards({c.current.x, c.current.z}, {c.target.x, c.target.z}, c.maxDelta);
        const Vec2 d2 = Vec2{c.target.x, c.target.z} - Vec2{c.current.x, c.current.z};
        const float distance2 = d2.Magnitude();
        // Rows with a negative delta match neither branch; the check after the loop covers them in
        // 2D.
        if (distance2 > 0 && c.maxDelta >= 0 && c.maxDelta < distance2) {
            EXPECT_NEAR((r2 - Vec2{c.current.x, c.current.z}).Magnitude(), c.maxDelta, 1e-6f);
        } else if (c.maxDelta >= distance2) {
            EXPECT_EQ(r2.x, c.target.x);
            EXPECT_EQ(r2.y, c.target.z);
        }
    }
    // The direction is (3, 4) / 5, so a delta of -5 moves by (-3, -4), from (1, 1) to (-2, -3).
    const Vec2 away = Vec2::MoveTowards({1, 1}, {4, 5}, -5);
    EXPECT_NEAR(away.x, -2.0f, 1e-6f);
    EXPECT_NEAR(away.y, -3.0f, 1e-6f);
}

TEST(VectorNormalize, LengthsUpTo1e5GiveZero) {
    struct Case {
        float length;
        bool zero;
    };
    // The rows at 0.99e-5 and 1.01e-5 bracket the limit closely without depending on how exactly
    // 1e-5 rounds.
    const Case cases[] = {{0.0f, true},   {1e-7f, true}, {0.99e-5f, true}, {1.01e-5f, false},
                          {1e-3f, false}, {1.0f, false}, {1e6f, false}};
    for (const Case& c : cases) {
        // Spread over several components so the length is not just one coordinate.
        const Vec3 v3 = Vec3{0.48f, -0.6f, 0.64f} * c.length;
        const Vec2 v2 = Vec2{0.6f, -0.8f} * c.length;
        const Vec3 n3 = v3.Normalized();
        const Vec2 n2 = v2.Normalized();
        SCOPED_TRACE(testing::Message() << "length " << c.length);
        if (c.zero) {
            // Comparing with Zero() through == would also accept a tiny leftover vector.
            EXPECT_EQ(n3.SqrMagnitude(), 0.0f);
            EXPECT_EQ(n2.SqrMagnitude(), 0.0f);
        } else {
            EXPECT_NEAR(n3.Magnitude(), 1.0f, 1e-6f);
            EXPECT_NEAR(n3.x, 0.48f, 1e-6f);
            EXPECT_NEAR(n3.z, 0.64f, 1e-6f);
            EXPECT_NEAR(n2.Magnitude(), 1.0f, 1e-6f);
            EXPECT_NEAR(n2.y, -0.8f, 1e-6f);
        }
    }
}

TEST(VectorEquality, DifferenceBelow1e10SquaredIsEqual) {
    struct Case {
        float offset;
        bool equal;
    };
    // The offset is split over the axes, so its squared length is offset².
    const Case cases[] = {{0.0f, true}, {5e-6f, true}, {0.99e-5f, true}, {1.01e-5f, false}, {1e-3f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        const Vec3 moved = Vec3{0.0f, 0.6f, 0.8f} * c.offset;
        EXPECT_EQ(moved == Vec3::Zero(), c.equal);
        EXPECT_EQ(Vec3::Zero() == moved, c.equal);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((Vec2{0.6f * c.offset, 0.8f * c.offset} == Vec2::Zero()), c.equal);
        const Vec3 base{0.25f, -0.125f, 0.5f};
        // Floats near 0.5 are about 6e-8 apart, fine enough to keep the closest rows, 1e-7 from
        // the limit, on their own side after the addition.
        EXPECT_EQ((base == base + moved), c.equal);
    }
}

TEST(VectorBasics, CrossFollowsTheAxesAndLerpIsUnclamped) {
    EXPECT_TRUE(Vec3::Cross(Vec3::Right(), Vec3::Up()) == Vec3::Forward());
    EXPECT_TRUE(Vec3::Cross(Vec3::Up(), Vec3::Forward()) == Vec3::Right());
    EXPECT_TRUE(Vec3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f) == Vec3(1, 2, 3));
    // A factor of 1.5 gives the end value 10, not 15: the scalar Lerp stops at its ends.
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    // Equal ends leave no span to divide by; the result is 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::SmoothStep01(0.5f), 0.5f);
    EXPECT_EQ(Mathf::SmoothStep01(2.0f), 1.0f);
}

}  // namespace
}  // namespace platform
