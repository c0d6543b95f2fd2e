/*
 * Draws wire spheres into the world's debug line service and checks the recorded lines against
 * circle points computed here. The first test fixes the order, geometry and attributes of the
 * segments, so it depends on the exact sequence in which they are drawn. The other two step or
 * switch the service to see when lines expire, disappear or are refused.
 */
#include "core/debugging/debug_drawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/debug_lines.h"
#include "platform/time/headless_app.h"

namespace {

using platform::Vec3;

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, const char* what, int segment) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what << " of segment " << segment;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what << " of segment " << segment;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what << " of segment " << segment;
}

class DebugDrawerTest : public testing::Test {
protected:
    platform::HeadlessApp app;
    // Declared after app because its initialiser reads the world from it.
    platform::DebugLines& lines = app.GetWorld().Service<platform::DebugLines>();
};

TEST_F(DebugDrawerTest, WireSphereIsThreeClosedCirclesOf36Segments) {
    const Vec3 c{1.0f, -2.0f, 3.0f};
    const float r = 2.5f;
    const platform::Color color{0.2f, 0.9f, 0.1f, 1.0f};
    DebugDrawer::DebugWireSphere(lines, c, color, r, 4.0f, false);

    const std::vector<platform::DebugLines::Line>& drawn = lines.Lines();
    ASSERT_EQ(drawn.size(), 108u);
    // Ten degrees in radians, so 36 steps make a full turn. The angle stays in double until the
    // sine and cosine are taken, which keeps rounding well below kTolerance.
    const double step = 10.0 * M_PI / 180.0;
    for (int i = 1; i <= 36; ++i) {
        const float s0 = static_cast<float>(std::sin((i - 1) * step)),
                    c0 = static_cast<float>(std::cos((i - 1) * step));
        const float s1 = static_cast<float>(std::sin(i * step)), c1 = static_cast<float>(std::cos(i * step));
        const auto& yz = drawn[3 * (i - 1)];
        const auto& xz = drawn[3 * (i - 1) + 1];
        const auto& xy = drawn[3 * (i - 1) + 2];
        // This circle starts on the +z side, at {1, -2, 5.5} for i = 1, while the other two start
        // on the +x side, at {3.5, -2, 3}.
        ExpectNear(yz.from, {c.x, c.y + r * s0, c.z + r * c0}, "x-plane start", i);
        ExpectNear(yz.to, {c.x, c.y + r * s1, c.z + r * c1}, "x-plane end", i);
        ExpectNear(xz.from, {c.x + r * c0, c.y, c.z + r * s0}, "y-plane start", i);
        ExpectNear(xz.to, {c.x + r * c1, c.y, c.z + r * s1}, "y-plane end", i);
        ExpectNear(xy.from, {c.x + r * c0, c.y + r * s0, c.z}, "z-plane start", i);
        ExpectNear(xy.to, {c.x + r * c1, c.y + r * s1, c.z}, "z-plane end", i);
    }
    for (const auto& line : drawn) {
        EXPECT_NEAR((line.from - c).Magnitude(), r, kTolerance);
        EXPECT_EQ(line.color, color);
        EXPECT_EQ(line.remaining, 4.0f);
        EXPECT_FALSE(line.depthTest);
    }
    // Each circle closes on the point it started from.
    for (int plane = 0; plane < 3; ++plane)
        ExpectNear(drawn[105 + plane].to, drawn[plane].from, "closing", 36);
}

TEST_F(DebugDrawerTest, WireSphereLinesLastTheirDuration) {
    DebugDrawer::DebugWireSphere(lines, {}, platform::Color::White(), 1.0f, 0.5f, true);
    EXPECT_TRUE(lines.Lines().front().depthTest);
    // Twenty frames are a third of a second, short of the 0.5 s duration; twenty more make two
    // thirds and pass it.
    app.Step(20);
    EXPECT_EQ(lines.Lines().size(), 108u);
    app.Step(20);
    EXPECT_TRUE(lines.Lines().empty());
}

TEST_F(DebugDrawerTest, LinesSwitchedOffDrawNothingUntilSwitchedOnAgain) {
    DebugDrawer::DebugWireSphere(lines, {}, platform::Color::White(), 1.0f, 5.0f, true);
    lines.SetEnabled(false);
    EXPECT_TRUE(lines.Lines().empty()) << "the lines already drawn go with the switch";
    DebugDrawer::DebugWireSphere(lines, {}, platform::Color::White(), 1.0f, 5.0f, true);
    // A line drawn without DebugDrawer shows that the service itself refuses lines while off.
    lines.DrawLine({}, {1.0f, 0.0f, 0.0f}, platform::Color::White(), 5.0f);
    app.Step();
    EXPECT_TRUE(lines.Lines().empty());
    lines.SetEnabled(true);
    DebugDrawer::DebugWireSphere(lines, {}, platform::Color::White(), 1.0f, 5.0f, true);
    // Exactly one sphere: anything kept from before or during the off period would raise the count
    // above 108.
    EXPECT_EQ(lines.Lines().size(), 108u);
}

}  // namespace
