/*
 * Checks frustum tests on boxes and points, and the box that encloses a transformed box. Camera()
 * multiplies projection by view to get a frustum at the origin, and a table compares Intersects
 * with the expected answer per box. The later tests repeat this for a camera that is moved and
 * turned, and compare Transformed with the corners it has to hold.
 */
#include <gtest/gtest.h>

#include "platform/render/bounds.h"
#include "platform/render/frustum.h"

namespace platform {
namespace {

// A camera at the origin looking along +z, 60° high, square, from 0.5 to 100.
Frustum Camera() {
    return Frustum(Mat4::Perspective(60.0f, 1.0f, 0.5f, 100.0f) * Mat4::View({}, Quat::Identity()));
}

struct CullCase {
    const char* name;
    // Centre first, then half sizes: {0, 0, 10} with 0.5 reaches from z = 9.5 to 10.5.
    Bounds box;
    bool visible;
};

TEST(Frustum, KeepsWhatTheCameraCanSeeAndDropsTheRest) {
    // At z = 10 half the view is 10·tan 30° ≈ 5.8 wide, so the box at x = 40 is out, while the one
    // at -10 with half width 5 reaches x = -5 and counts.
    const Frustum frustum = Camera();
    const CullCase cases[] = {
        {"straight ahead", {{0, 0, 10}, {0.5f, 0.5f, 0.5f}}, true},
        {"behind the camera", {{0, 0, -10}, {0.5f, 0.5f, 0.5f}}, false},
        {"just behind, inside the near plane's rim", {{0, 0, -0.6f}, {0.5f, 0.5f, 0.05f}}, false},
        {"beyond the far plane", {{0, 0, 150}, {1, 1, 1}}, false},
        {"far off to the right", {{40, 0, 10}, {1, 1, 1}}, false},
        {"above the top", {{0, 30, 10}, {1, 1, 1}}, false},
        {"straddling the left edge", {{-10, 0, 10}, {5, 1, 1}}, true},
        {"around the camera", {{0, 0, 0}, {3, 3, 3}}, true},
        {"straddling the far plane", {{0, 0, 100}, {1, 1, 1}}, true},
    };
    for (const CullCase& c : cases) EXPECT_EQ(frustum.Intersects(c.box), c.visible) << c.name;
}

TEST(Frustum, FollowsTheCameraTransform) {
    // Turned round to look along -z from (0, 0, 20): the origin is now ahead, +z behind.
    const Mat4 view = Mat4::View({0, 0, 20}, Quat::Euler(0, 180, 0));
    const Frustum frustum(Mat4::Perspective(60.0f, 1.0f, 0.5f, 100.0f) * view);
    EXPECT_TRUE(frustum.Intersects({{0, 0, 0}, {0.5f, 0.5f, 0.5f}}));
    EXPECT_FALSE(frustum.Intersects({{0, 0, 30}, {0.5f, 0.5f, 0.5f}}));
    EXPECT_TRUE(frustum.Contains({0, 0, 10}));
    EXPECT_FALSE(frustum.Contains({0, 0, 21}));
}

TEST(Bounds, TransformedBoxHoldsEveryCornerOfTheTurnedBox) {
    const Bounds unit{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    const Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 45, 0), {2, 1, 1});
    const Bounds b = unit.Transformed(m);
    // These checks alone would accept a box that is far too large; the extents below make it
    // tight.
    for (float x : {-0.5f, 0.5f}) {
        for (float y : {-0.5f, 0.5f}) {
            for (float z : {-0.5f, 0.5f}) {
                const Vec3 p = m.MultiplyPoint({x, y, z});
                EXPECT_LE(p.x, b.Max().x + 1e-5f);
                EXPECT_GE(p.x, b.Min().x - 1e-5f);
                EXPECT_LE(p.z, b.Max().z + 1e-5f);
                EXPECT_GE(p.z, b.Min().z - 1e-5f);
            }
        }
    }
    // Turned 45° the 2×1 footprint spans (2 + 1)·cos 45° each way.
    EXPECT_NEAR(b.extents.x, 1.5f * 0.70710678f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
    EXPECT_EQ(b.center, Vec3(1, 2, 3));
}

}  // namespace
}  // namespace platform
