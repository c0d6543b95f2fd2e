/*
 * Checks that a LineStrip holds a set number of points reached by index, and that they are read as
 * world positions or carried along by the object's transform.
 */
#include "platform/ui/line_strip.h"

#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

TEST(LineStripTest, PointsAreSetByIndexWithinTheCount) {
    World world;
    LineStrip& line = world.CreateObject("trajectory").AddComponent<LineStrip>();
    line.SetPointCount(3);
    line.SetPoint(0, {1, 2, 3});
    line.SetPoint(2, {4, 5, 6});
    EXPECT_EQ(line.PointCount(), 3);
    // Index 1 was skipped above, so it still holds the zero that SetPointCount gave it.
    EXPECT_EQ(line.Point(1), Vec3::Zero());
    EXPECT_EQ(line.Point(2), (Vec3{4, 5, 6}));
    EXPECT_THROW(line.SetPoint(3, {}), ArgumentOutOfRangeError);
    EXPECT_THROW(line.SetPoint(-1, {}), ArgumentOutOfRangeError);
    EXPECT_THROW(line.SetPointCount(-2), ArgumentOutOfRangeError);
    line.SetPointCount(1);
    // Shrinking from 3 points to 1 keeps the leading point.
    EXPECT_EQ(line.Point(0), (Vec3{1, 2, 3}));
    EXPECT_THROW(line.Point(1), ArgumentOutOfRangeError);
}

TEST(LineStripTest, LocalPointsMoveWithTheObject) {
    World world;
    SceneObject& object = world.CreateObject("aim");
    LineStrip& line = object.AddComponent<LineStrip>();
    line.SetPoints({{0, 0, 1}, {0, 0, 2}});
    object.SetPositionAndRotation({5, 0, 0}, Quat::Euler(0, 90, 0));
    EXPECT_EQ(line.WorldPoint(1), (Vec3{0, 0, 2}));
    line.SetUseWorldSpace(false);
    // The 90 degree turn about y takes (0, 0, 2) to (2, 0, 0); the position then adds 5, giving x
    // = 7.
    EXPECT_NEAR(line.WorldPoint(1).x, 7.0f, 1e-5f);
    EXPECT_NEAR(line.WorldPoint(1).z, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace platform
