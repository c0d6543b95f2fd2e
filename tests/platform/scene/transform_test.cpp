#include <gtest/gtest.h>

#include "platform/math/vec3_expect.h"
#include "platform/time/headless_app.h"

namespace platform {
namespace {

using test::ExpectNear;
void ExpectNear(Vec3 actual, Vec3 expected) {
    ExpectNear(actual, expected, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    TransformTest()
        : base(world().CreateObject("Base")),
          arm(world().CreateObject("Arm", &base)),
          hand(world().CreateObject("Hand", &arm)) {
        base.SetLocalPosition({10, 0, 0});
        base.SetLocalRotation(Quat::Euler(0, 90, 0));
        // Stretched along its own y: the arm is pitched down inside it, so the hand's offset
        // from the arm is stretched too.
        base.SetLocalScale({1, 3, 1});
        arm.SetLocalPosition({0, 1, 1});
        arm.SetLocalRotation(Quat::Euler(90, 0, 0));
        hand.SetLocalPosition({0, 0, 1});
    }
    World& world() { return app.GetWorld(); }

    HeadlessApp app;
    SceneObject& base;
    SceneObject& arm;
    SceneObject& hand;
};

TEST_F(TransformTest, WorldPlacementComposesEveryParent) {
    // Arm: the base's local +z is world +x and its local y is stretched by 3.
    ExpectNear(arm.Position(), {11, 3, 0});
    // Hand: one unit along the arm's +z, which points down the base's stretched y axis.
    ExpectNear(hand.Position(), {11, 0, 0});
    ExpectNear(base.TransformPoint({0, 1, 0}), {10, 3, 0});
    ExpectNear(hand.Forward(), Vec3::Down());
    ExpectNear(arm.Up(), Vec3::Right());
    ExpectNear(base.Right(), Vec3::Back());
}

TEST_F(TransformTest, SettingWorldValuesRoundTrips) {
    hand.SetPosition({1, 2, 3});
    ExpectNear(hand.Position(), {1, 2, 3});
    hand.SetRotation(Quat::Euler(10, 20, 30));
    EXPECT_EQ(hand.Rotation(), Quat::Euler(10, 20, 30));
    hand.SetPositionAndRotation({-4, 0, 9}, Quat::Euler(0, 45, 0));
    ExpectNear(hand.Position(), {-4, 0, 9});
    EXPECT_EQ(hand.Rotation(), Quat::Euler(0, 45, 0));
    const Vec3 local{0.5f, -1.0f, 2.0f};
    ExpectNear(arm.InverseTransformPoint(arm.TransformPoint(local)), local);
    ExpectNear(hand.TransformPoint(local),
               arm.TransformPoint(hand.LocalPosition() + hand.LocalRotation() * local));
    ExpectNear(arm.TransformDirection(Vec3::Forward()), arm.Forward());
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    const Vec3 position = hand.Position();
    const Quat rotation = hand.Rotation();
    hand.SetParent(&base);
    EXPECT_EQ(hand.Parent(), &base);
    ExpectNear(hand.Position(), position);
    EXPECT_EQ(hand.Rotation(), rotation);
    EXPECT_EQ(arm.ChildCount(), 0u);
    EXPECT_EQ(base.ChildCount(), 2u);
    hand.SetParent(nullptr);
    ExpectNear(hand.LocalPosition(), position);
    hand.SetParent(&arm, false);
    // Local values kept, so it moves.
    ExpectNear(hand.LocalPosition(), position);
    EXPECT_GT((hand.Position() - position).Magnitude(), 1.0f);
    // A parent may not become its own descendant.
    base.SetParent(&hand);
    EXPECT_EQ(base.Parent(), nullptr);
    base.SetParent(&base);
    EXPECT_EQ(base.Parent(), nullptr);
}

TEST_F(TransformTest, VersionMovesOnEveryLocalChange) {
    const auto before = hand.TransformVersion();
    hand.SetLocalPosition({0, 0, 2});
    hand.SetPosition({0, 0, 0});
    hand.SetLocalRotation(Quat::Euler(0, 1, 0));
    hand.SetLocalScale({1, 1, 2});
    EXPECT_GE(hand.TransformVersion(), before + 4);
}

}  // namespace
}  // namespace platform
