#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/quat.h"
#include "platform/math/random.h"
#include "platform/math/vec3_expect.h"

namespace platform {
namespace {

// Two rotations agree when they move the x and z axes to the same places; `degrees` bounds the
// angle between the images (small-angle chord ≈ angle in radians).
void ExpectSameRotation(Quat a, Quat b, float degrees = 1e-3f) {
    const float chord = degrees * 3.14159265f / 180.0f;
    for (Vec3 axis : {Vec3::Right(), Vec3::Forward()}) {
        const Vec3 da = a * axis;
        const Vec3 db = b * axis;
        EXPECT_LE((da - db).Magnitude(), chord)
            << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") goes to (" << da.x << ", " << da.y
            << ", " << da.z << ") and (" << db.x << ", " << db.y << ", " << db.z << ")";
    }
}

using test::ExpectNear;
void ExpectNear(Vec3 actual, Vec3 expected) {
    ExpectNear(actual, expected, 1e-5f);
}

// Read-back angles compare modulo 360: 359.99997 and 0 are the same angle. NaN means "any".
void ExpectSameAngles(Vec3 actual, Vec3 expected, float tolerance) {
    const float a[] = {actual.x, actual.y, actual.z};
    const float e[] = {expected.x, expected.y, expected.z};
    for (int i = 0; i < 3; ++i) {
        if (std::isnan(e[i])) continue;
        const float d = std::fmod(std::fabs(a[i] - e[i]), 360.0f);
        EXPECT_LE(std::fmin(d, 360.0f - d), tolerance)
            << "angle " << i << " is " << a[i] << ", expected " << e[i];
    }
}

void ExpectInDegreeRange(Vec3 e) {
    for (float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
        EXPECT_FALSE(std::signbit(a)) << "negative zero read back";
    }
}

TEST(QuatConventions, EulerTurnsAxesTheLeftHandedYUpWay) {
    struct Case {
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    };
    const Case cases[] = {
        // Turning right about y takes forward to the right.
        {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},
        {{0, 90, 0}, Vec3::Right(), Vec3::Back()},
        // Pitching down about x takes forward to down.
        {{90, 0, 0}, Vec3::Forward(), Vec3::Down()},
        {{90, 0, 0}, Vec3::Up(), Vec3::Forward()},
        // Rolling about z takes right to up.
        {{0, 0, 90}, Vec3::Right(), Vec3::Up()},
        // Order z, then x, then y: each of these differs under any other order.
        {{90, 90, 0}, Vec3::Forward(), Vec3::Down()},
        {{90, 90, 0}, Vec3::Right(), Vec3::Back()},
        {{0, 90, 90}, Vec3::Right(), Vec3::Up()},
        {{90, 0, 90}, Vec3::Right(), Vec3::Forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        ExpectNear(Quat::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(QuatConventions, ProductAppliesRightOperandFirst) {
    const Quat yaw = Quat::Euler(0, 90, 0);
    const Quat pitch = Quat::Euler(90, 0, 0);
    ExpectNear((yaw * pitch) * Vec3::Forward(), yaw * (pitch * Vec3::Forward()));
    ExpectNear((yaw * pitch) * Vec3::Forward(), Vec3::Down());
    ExpectNear((pitch * yaw) * Vec3::Forward(), Vec3::Right());
    ExpectSameRotation(yaw * pitch, Quat::Euler(90, 90, 0));
    ExpectSameRotation(yaw.Inverse() * yaw, Quat::Identity());
}

TEST(QuatEuler, ReadBackIsInRangeAndTheSameRotation) {
    struct Case {
        Vec3 euler;
        // The angles read back where they are unambiguous; NaN where only the rotation is checked.
        Vec3 expected;
    };
    const float any = std::nanf("");
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{400, 725, -370}, {40, 5, 350}},
        {{-720, 1080, 360}, {0, 0, 0}},
        {{359.9f, 359.99f, 359.5f}, {359.9f, 359.99f, 359.5f}},
        // Angles so close below 0 that adding 360 rounds to 360 must read back as 0.
        {{-1e-6f, -1e-6f, -1e-6f}, {0, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        // Pitch beyond ±90 reads back as the equivalent pitch within ±90.
        {{120, 0, 0}, {60, 180, 180}},
        // Straight up and down: y and z turn about the same axis.
        {{90, 90, 0}, {90, 90, 0}},
        {{-90, 30, 0}, {270, 30, 0}},
        {{90, 30, 40}, {any, any, any}},
        {{270, 200, 10}, {any, any, any}},
        // Just short of straight down: the pitch must not be snapped to exactly 90 (y and z on
        // their own are too badly conditioned there to compare).
        {{89.9f, 30, 40}, {89.9f, any, any}},
        {{89.99f, 30, 40}, {89.99f, any, any}},
        {{-89.95f, 10, 20}, {270.05f, any, any}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        const Quat q = Quat::Euler(c.euler);
        const Vec3 back = q.EulerAngles();
        ExpectInDegreeRange(back);
        ExpectSameRotation(Quat::Euler(back), q);
        ExpectSameAngles(back, c.expected, 2e-3f);
    }
}

TEST(QuatEuler, RandomRotationsRoundTrip) {
    Random random(7);
    for (int i = 0; i < 2000; ++i) {
        const Vec3 euler{random.Range(-720.0f, 720.0f), random.Range(-720.0f, 720.0f),
                         random.Range(-720.0f, 720.0f)};
        const Quat q = Quat::Euler(euler);
        const Vec3 back = q.EulerAngles();
        SCOPED_TRACE(testing::Message() << "Euler(" << euler.x << ", " << euler.y << ", " << euler.z << ")");
        ExpectInDegreeRange(back);
        ExpectSameRotation(Quat::Euler(back), q, 2e-3f);
    }
}

TEST(QuatLookRotation, PointsForwardAndKeepsUpwards) {
    struct Case {
        Vec3 forward;
        Vec3 up;
        Vec3 euler;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
        // A body moving along +x.
        {{1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
        {{5, 0, 0}, {0, 3, 0}, {0, 90, 0}},
        {{-1, 0, 0}, {0, 1, 0}, {0, 270, 0}},
        {{0, 0, -1}, {0, 1, 0}, {0, 180, 0}},
        {{0, -1, 1}, {0, 1, 0}, {45, 0, 0}},
        {{0, 0, 1}, {1, 1, 0}, {0, 0, 315}},
        // Up parallel to forward: straight up or down with the right axis left alone, as the
        // limit of a forward leaning slightly into the screen.
        {{0, 1, 0}, {0, 1, 0}, {270, 0, 0}},
        {{0, -2, 0}, {0, 1, 0}, {90, 0, 0}},
        {{0, 0, 1}, {0, 0, 1}, {0, 0, 0}},
        {{1, 0, 0}, {0, 0, 0}, {0, 90, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z << ") up ("
                     << c.up.x << ", " << c.up.y << ", " << c.up.z << ")");
        const Quat q = Quat::LookRotation(c.forward, c.up);
        EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w));
        ExpectSameRotation(q, Quat::Euler(c.euler));
        ExpectNear(q * Vec3::Forward(), c.forward.Normalized());
    }
}

TEST(QuatLookRotation, GeneralDirectionsGiveAnUprightBasis) {
    Random random(11);
    for (int i = 0; i < 500; ++i) {
        const Vec3 forward{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        const Vec3 up{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (forward.Magnitude() < 0.1f ||
            Vec3::Cross(forward.Normalized(), up.Normalized()).Magnitude() < 0.1f) {
            continue;
        }
        const Quat q = Quat::LookRotation(forward, up);
        ExpectNear(q * Vec3::Forward(), forward.Normalized(), 1e-5f);
        // Right is perpendicular to up (so the rotated up is as close to up as it can be), and
        // the rotated up leans towards the requested one.
        EXPECT_NEAR(Vec3::Dot(q * Vec3::Right(), up.Normalized()), 0.0f, 1e-5f);
        EXPECT_GT(Vec3::Dot(q * Vec3::Up(), up), 0.0f);
    }
}

TEST(QuatLookRotation, ZeroForwardIsIdentity) {
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    EXPECT_EQ(Quat::LookRotation({1e-7f, 0, 0}, Vec3::Right()), Quat::Identity());
}

TEST(QuatLookRotation, StraightUpIsContinuousWithNearlyUp) {
    ExpectSameRotation(Quat::LookRotation({0, 1, 1e-4f}), Quat::LookRotation({0, 1, 0}), 0.02f);
    ExpectSameRotation(Quat::LookRotation({0, -1, 1e-4f}), Quat::LookRotation({0, -1, 0}), 0.02f);
}

TEST(QuatAngle, MeasuresSmallAndLargeAngles) {
    struct Case {
        Quat a;
        Quat b;
        float degrees;
    };
    const Case cases[] = {
        {Quat::Identity(), Quat::Identity(), 0.0f},
        {Quat::Identity(), Quat::AngleAxis(0.05f, Vec3::Up()), 0.05f},
        {Quat::Identity(), Quat::AngleAxis(1.0f, {1, 2, 3}), 1.0f},
        {Quat::Euler(0, 10, 0), Quat::Euler(0, 100, 0), 90.0f},
        {Quat::Identity(), Quat::Euler(0, 180, 0), 180.0f},
        // q and -q are the same rotation.
        {Quat::Identity(), Quat{0, 0, 0, -1}, 0.0f},
        {Quat::Identity(), Quat::Euler(0, 270, 0), 90.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Quat::Angle(c.a, c.b), c.degrees, 2e-3f);
    }
}

TEST(QuatRotateTowards, StepsByAtMostTheGivenAngleAndLandsExactly) {
    const Quat from = Quat::Identity();
    const Quat to = Quat::Euler(0, 90, 0);
    const Quat step = Quat::RotateTowards(from, to, 30.0f);
    EXPECT_NEAR(Quat::Angle(from, step), 30.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(step, to), 60.0f, 1e-3f);
    // A tiny step still moves instead of snapping to the target.
    const Quat small = Quat::RotateTowards(from, Quat::Euler(0, 0.1f, 0), 0.01f);
    EXPECT_NEAR(Quat::Angle(from, small), 0.01f, 1e-3f);
    const Quat landed = Quat::RotateTowards(from, to, 200.0f);
    EXPECT_EQ(landed.x, to.x);
    EXPECT_EQ(landed.y, to.y);
    EXPECT_EQ(landed.z, to.z);
    EXPECT_EQ(landed.w, to.w);
}

TEST(QuatFromToRotation, TurnsOneDirectionOntoAnother) {
    const Vec3 pairs[][2] = {
        {{0, 0, 1}, {1, 0, 0}},  {{1, 2, 3}, {-3, 1, 0.5f}}, {{0, 1, 0}, {0, -1, 0}},
        {{1, 0, 0}, {-2, 0, 0}}, {{0, 0, 1}, {0, 0, 4}},
    };
    for (const auto& p : pairs) {
        ExpectNear(Quat::FromToRotation(p[0], p[1]) * p[0].Normalized(), p[1].Normalized(), 1e-5f);
    }
    EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
}

TEST(QuatSlerp, HalfwayAndShortestPath) {
    ExpectSameRotation(Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.5f), Quat::Euler(0, 45, 0));
    // From 350 to 10 goes through 0, not the long way round.
    ExpectSameRotation(Quat::Slerp(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0), 0.5f), Quat::Identity());
    ExpectSameRotation(Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 2.0f), Quat::Euler(0, 90, 0));
}

}  // namespace
}  // namespace platform
