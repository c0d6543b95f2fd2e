/*
 * Covers the points that do more than disappear: the barrel and the bomb that push the ball, and
 * the refresh point that restores the others and regrows itself. Touches are mostly made by
 * calling OnBallCollided with an empty contact, so the test decides their number and order. Frames
 * are stepped only where time matters, for a burning fuse, an effect being removed or a scale
 * growing. Effects are looked up in the world by id, and collected points through the ball's throw
 * state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/math/vec3_expect.h"
#include "core/fx/fx_effect.h"
#include "core/points/explosive_barrel_point_object.h"
#include "core/points/point_bomb_object.h"
#include "core/points/point_refresh_object.h"
#include "core/points/points_manager.h"
#include "core/points/points_manager_installer.h"
#include "platform/physics/contact.h"
#include "platform/scene/world.h"
#include "points_test_world.h"

namespace Core::Points {
namespace {

using Testing::PointsTestWorld;
using Testing::TestBall;

// Looks up the point as the given type on the placed object or below it. The template must hold
// such a component, since the result is dereferenced unchecked.
template <typename T>
T& PointIn(platform::SceneObject& placed) {
    return *placed.GetComponentInChildren<T>();
}

/// Effects of that id now playing in the world.
std::vector<FX::FXEffect*> Playing(platform::World& world, const std::string& id) {
    // Both conditions matter: an effect that exists in the world but is not playing is left out,
    // so the counts below speak of what is running now.
    std::vector<FX::FXEffect*> found;
    for (FX::FXEffect* fx : world.FindObjectsOfType<FX::FXEffect>()) {
        if (fx->ID() == id && fx->IsPlaying()) found.push_back(fx);
    }
    return found;
}

// A template, the ball's offset from the point, its velocity before the hit and the velocity it
// must have afterwards.
struct Blast {
    const char* path;
    platform::Vec3 offset;
    platform::Vec3 velocity;
    platform::Vec3 expected;
};

class PointBlasts : public testing::TestWithParam<Blast> {};

// The push is (ball - point) x blow force added to the velocity, not normalised.
TEST_P(PointBlasts, TheBallLeavesWithItsVelocityPlusItsOffsetTimesTheBlowForce) {
    PointsTestWorld w;
    const platform::Vec3 at{2, -3, 0};
    PointObject& point = *w.Instantiate(GetParam().path, at).GetComponentInChildren<PointObject>();
    auto manager = PointsManagerInstaller{}.Create(w.World(), w.FX());
    TestBall& ball = TestBall::Make(w.World(), at + GetParam().offset);
    // Keeps the body dynamic, since this test is about the velocity it carries.
    ball.ToggleFreeze(false);
    ball.SetVelocity(GetParam().velocity);

    // The bomb blasts at its second touch; the barrel at its first.
    if (dynamic_cast<PointBombObject*>(&point) != nullptr) point.OnBallCollided({}, ball);
    // No frame runs between setting the velocity and reading it, so gravity has no share in the
    // result.
    point.OnBallCollided({}, ball);

    platform::test::ExpectNear(ball.Velocity(), GetParam().expected, 1e-4f);
    // One entry for the bomb too, although it was touched twice: the lighting touch does not
    // collect it.
    ASSERT_EQ(ball.throwState->record.size(), 1u);
    EXPECT_FALSE(point.IsActive());
    const auto explosions = Playing(w.World(), "FireExplosion");
    ASSERT_EQ(explosions.size(), 1u);
    platform::test::ExpectNear(explosions[0]->GetObject().Position(), at, 1e-5f);
    EXPECT_FLOAT_EQ(explosions[0]->StopTime(), 2.0f);
}

// Each row fits a blow force of 5. Offset (1, 0, 0) adds (5, 0, 0) to (0, -2, 0) and gives (5, -2,
// 0). The second row shows that distance counts: an offset of 0.5 adds 2.5, where a normalised
// direction would add the full 5. Changing the force in either template means changing these
// results.
INSTANTIATE_TEST_SUITE_P(
    BarrelAndBomb, PointBlasts,
    testing::Values(
        Blast{"templates/points/explosive_barrel_point.json", {1, 0, 0}, {0, -2, 0}, {5, -2, 0}},
        Blast{"templates/points/explosive_barrel_point.json", {0, 0.5f, 0}, {3, 0, 0}, {3, 2.5f, 0}},
        Blast{"templates/points/explosive_barrel_point.json", {-0.6f, -0.8f, 0}, {0, 0, 0}, {-3, -4, 0}},
        Blast{"templates/points/bomb_point.json", {1, 0, 0}, {0, -2, 0}, {5, -2, 0}}));

// Follows one bomb through its whole cycle: lit, blasted, refreshed and lit again. The touch count
// and the record are read after each stage, because the first touch must raise the count without
// collecting and the second must collect and set the count back to zero.
TEST(BombPoint, BurnsAtTheFirstTouchBlastsAtTheSecondAndStartsAgainAfterARefresh) {
    PointsTestWorld w;
    platform::SceneObject& placed = w.Instantiate("templates/points/bomb_point.json", {0, -4, 0});
    auto& bomb = PointIn<PointBombObject>(placed);
    auto manager = PointsManagerInstaller{}.Create(w.World(), w.FX());
    // Held still off to the side, so that only the touches the test makes count.
    TestBall& ball = TestBall::Make(w.World(), {3, -4, 0});
    ball.ToggleFreeze(true);
    // Taken before the first touch to show that lighting the fuse does not push the ball.
    const platform::Vec3 before = ball.Velocity();

    bomb.OnBallCollided({}, ball);
    EXPECT_EQ(bomb.CurrentTouchesCount(), 1);
    EXPECT_TRUE(bomb.IsActive());
    EXPECT_TRUE(ball.throwState->record.empty());
    platform::test::ExpectNear(ball.Velocity(), before, 1e-6f);
    // Asserted, not just expected, because the following lines go through the pointer.
    ASSERT_NE(bomb.CurrentFXEffect(), nullptr);
    EXPECT_EQ(bomb.CurrentFXEffect()->ID(), "PointBombFireUp");
    // It burns at the authored spot on the fuse, with no lifetime of its own.
    platform::test::ExpectNear(bomb.CurrentFXEffect()->GetObject().Position(),
                               placed.Find("Point/Fire")->Position(), 1e-5f);
    EXPECT_EQ(bomb.CurrentFXEffect()->StopTime(), -1.0f);
    // Held as a Ref because the effect is due to disappear: the reference turns false once its
    // object is gone, whereas a raw pointer would dangle.
    const platform::Ref<FX::FXEffect> fire(bomb.CurrentFXEffect());

    w.RunFor(1.0);
    EXPECT_TRUE(fire) << "the fire keeps burning until the blast";
    bomb.OnBallCollided({}, ball);
    EXPECT_EQ(ball.throwState->record.size(), 1u);
    EXPECT_FALSE(bomb.IsActive());
    EXPECT_EQ(bomb.CurrentTouchesCount(), 0);
    // Removal is not expected to show at once, so a few frames run before the reference is tested.
    w.RunFor(0.05);
    EXPECT_FALSE(fire) << "the blast puts the fire out";

    manager->Refresh();
    EXPECT_TRUE(bomb.IsActive());
    bomb.OnBallCollided({}, ball);
    EXPECT_EQ(bomb.CurrentTouchesCount(), 1);
    // The record still holds only the earlier blast; after the refresh the bomb needs two touches
    // again.
    EXPECT_EQ(ball.throwState->record.size(), 1u);
}

// A refresh must not reset a bomb that is lit but not yet blasted. Its count stays at 1 and its
// fire stays, so the next touch would still be the second one.
TEST(BombPoint, ABurningBombStaysBurningThroughAFieldRefresh) {
    PointsTestWorld w;
    auto& bomb = PointIn<PointBombObject>(w.Instantiate("templates/points/bomb_point.json", {0, -4, 0}));
    auto manager = PointsManagerInstaller{}.Create(w.World(), w.FX());
    TestBall& ball = TestBall::Make(w.World(), {1, -4, 0});
    bomb.OnBallCollided({}, ball);
    manager->Refresh();
    EXPECT_EQ(bomb.CurrentTouchesCount(), 1);
    EXPECT_NE(bomb.CurrentFXEffect(), nullptr);
}

// Places a refresh point and two ordinary points, installs the manager over them and leaves the
// world one frame in, with the refresh point ready to be touched. The ball is frozen far to the
// side, so contacts come only from the tests.
class RefreshPoint : public testing::Test {
protected:
    RefreshPoint()
        : refresh(
              PointIn<PointRefreshObject>(w.Instantiate("templates/points/refresh_point.json", {0, -4, 0}))),
          first(PointIn<PointObject>(w.Instantiate("templates/points/stickman_point.json", {3, -4, 0}))),
          second(PointIn<PointObject>(w.Instantiate("templates/points/big_stickman_point.json", {6, -4, 0}))),
          manager(PointsManagerInstaller{}.Create(w.World(), w.FX())),
          ball(TestBall::Make(w.World(), {20, 0, 0})) {
        ball.ToggleFreeze(true);
        // Its scale already equals the installed one: ready on its first frame.
        w.app.Step();
    }

    // The members are initialised in the order declared here, not in the order of the initialiser
    // list. The world has to come first, the points before the manager that gathers them, and
    // moving a line would break the setup.
    PointsTestWorld w;
    PointRefreshObject& refresh;
    PointObject& first;
    PointObject& second;
    std::shared_ptr<PointsManager> manager;
    TestBall& ball;
};

TEST_F(RefreshPoint, BringsBackThePointsOfThisThrowWhichCanBeCollectedAgain) {
    // A precondition: a refresh point that is not ready ignores touches, and the rest of the test
    // would then be meaningless.
    ASSERT_TRUE(refresh.IsAbleToInteract());
    first.OnBallCollided({}, ball);
    second.OnBallCollided({}, ball);
    // The two ordinary points are already collected, so seeing them active again below is the work
    // of this touch.
    refresh.OnBallCollided({}, ball);

    EXPECT_TRUE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    const auto flashes = Playing(w.World(), "PointsRefresh");
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_FLOAT_EQ(flashes[0]->StopTime(), 3.0f);
    // Itself collected: shown again from nothing, but nothing to touch until it has regrown.
    EXPECT_TRUE(refresh.IsActive());
    EXPECT_FALSE(refresh.IsAbleToInteract());
    // The scale starts again at zero, which is where the regrowth is measured from.
    platform::test::ExpectNear(refresh.GetObject().LocalScale(), {0, 0, 0}, 1e-6f);
    for (const auto& collider : refresh.AllColliders()) EXPECT_FALSE(collider->IsEnabled());

    first.OnBallCollided({}, ball);
    refresh.OnBallCollided({}, ball);  // still regrowing: ignored
    // Entries are kept in the order of the hits and repeats are allowed. The first point appears
    // twice because it was brought back in between, and the ignored touch on the regrowing point
    // adds nothing.
    const std::vector<PointObject*> expected{&first, &second, &refresh, &first};
    std::vector<PointObject*> record;
    for (const auto& point : ball.throwState->record) record.push_back(point.Get());
    EXPECT_EQ(record, expected);
}

// Measures regrowth on the game clock from the moment of the hit until the point accepts touches
// again, then checks that scale, colliders and fed state are all restored.
TEST_F(RefreshPoint, RegrowsForAboutSixteenAndAThirdSecondsOfGameTime) {
    refresh.OnBallCollided({}, ball);
    const double hit = w.World().Time().time;
    // The run gives up after 1800 frames, so a point that never becomes ready fails the assertion
    // instead of hanging the test.
    ASSERT_TRUE(w.app.RunUntil([&] { return refresh.IsAbleToInteract(); }, 60 * 30));
    // (sqrt(3) - 0.1) / 0.1 = 16.32 s from scale 0 to within 0.1 of (1, 1, 1).
    EXPECT_NEAR(w.World().Time().time - hit, 16.32, 0.05);
    platform::test::ExpectNear(refresh.GetObject().LocalScale(), {1, 1, 1}, 1e-5f);
    for (const auto& collider : refresh.AllColliders()) EXPECT_TRUE(collider->IsEnabled());
    EXPECT_FALSE(refresh.IsFeeded());
}

// Refreshing the field must neither finish nor restart a regrowth that is under way: the scale is
// compared before and after with no frame in between.
TEST_F(RefreshPoint, AFieldRefreshFromAnotherRefreshPointLeavesARegrowingOneAlone) {
    refresh.OnBallCollided({}, ball);
    // Long enough to leave the scale clearly between its ends. At 0.1 per second along the
    // diagonal, 2 seconds cover 0.2, or about 0.115 on each axis, so a reset to 0 or a jump to 1
    // would both show.
    w.RunFor(2.0);
    const platform::Vec3 grown = refresh.GetObject().LocalScale();
    manager->Refresh();
    platform::test::ExpectNear(refresh.GetObject().LocalScale(), grown, 1e-6f);
    EXPECT_FALSE(refresh.IsAbleToInteract());
}

}  // namespace
}  // namespace Core::Points
