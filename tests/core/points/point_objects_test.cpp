/*
 * Checks how ordinary points react to a ball and how the manager counts them and brings them back.
 * Tests instantiate shipped templates first and then create the manager, because its creation
 * picks up the points that are active in the world at that moment. Some tests drop a real ball and
 * run frames, while others call OnBallCollided directly with a ball parked far away, which leaves
 * the physics out of the result. What was collected is read from the record in the ball's shared
 * throw state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../platform/math/vec3_expect.h"
#include "core/bastions/warrior_type.h"
#include "core/points/big_stickman_point_object.h"
#include "core/points/points_manager.h"
#include "core/points/points_manager_installer.h"
#include "platform/physics/contact.h"
#include "platform/scene/world.h"
#include "points_test_world.h"

namespace Core::Points {
namespace {

using Bastions::WarriorType;
using Testing::PointsTestWorld;
using Testing::TestBall;

// Finds the point on the placed object or below it. The result is dereferenced unchecked, so the
// template must contain a PointObject.
PointObject& PointIn(platform::SceneObject& placed) {
    return *placed.GetComponentInChildren<PointObject>();
}

// True when the point has colliders and each one is enabled. A point with an empty list gives
// false, so an expectation built on this cannot pass merely because there was nothing to look at.
bool CollidersOn(const PointObject& point) {
    for (const auto& collider : point.AllColliders()) {
        if (!collider->IsEnabled()) return false;
    }
    return !point.AllColliders().empty();
}

// One shipped template with the warrior type it must report and whether its point must be a
// BigStickmanPointObject.
struct PlainPoint {
    const char* path;
    WarriorType type;
    bool big;
};

class PointHits : public testing::TestWithParam<PlainPoint> {};

// A ball dropped on a shipped point collects it once; the point is gone with its colliders, so a
// second ball falls straight through where it stood.
TEST_P(PointHits, ABallThatStrikesAPointCollectsItOnceAndTheNextFallsThrough) {
    PointsTestWorld w;
    PointObject& point = PointIn(w.Instantiate(GetParam().path, {0, 0, 0}));
    // The manager is held in a local for the length of the test, and it is created after the point
    // so that the point gets initialised.
    auto manager = PointsManagerInstaller{}.Create(w.World(), w.FX());
    EXPECT_EQ(point.WarriorType(), GetParam().type);
    EXPECT_EQ(dynamic_cast<BigStickmanPointObject*>(&point) != nullptr, GetParam().big);

    // The ball starts 2.5 above the point and 0.05 to the side of its centre, and physics alone
    // brings the two together.
    TestBall& first = TestBall::Make(w.World(), {0.05f, 2.5f, 0});
    w.RunFor(1.0);
    // Stops the test here if the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(first.throwState->record.size(), 1u);
    EXPECT_EQ(first.throwState->record[0].Get(), &point);
    EXPECT_FALSE(point.IsActive());
    for (const auto& collider : point.AllColliders()) EXPECT_FALSE(collider->IsEnabled());

    // Make gives this ball a throw state of its own, so its empty record says nothing was hit by
    // it, whatever the first ball collected.
    TestBall& second = TestBall::Make(w.World(), {0.05f, 2.5f, 0});
    w.RunFor(1.5);
    EXPECT_TRUE(second.throwState->record.empty());
    EXPECT_LT(second.Position().y, -3.0f);
    // Still one entry after the extra time: the first ball has not collected the point again.
    EXPECT_EQ(first.throwState->record.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedPoints, PointHits,
    testing::Values(PlainPoint{"templates/points/stickman_point.json", WarriorType::Stickman, false},
                    PlainPoint{"templates/points/big_stickman_point.json", WarriorType::BigStickman, true},
                    PlainPoint{"templates/points/explosive_barrel_point.json", WarriorType::ExplosiveBarrel,
                               false}));

// With collecting switched off the ball's own handler skips the record, yet the point must still
// go inactive. Clearing a point therefore cannot depend on whether the ball counted it.
TEST(PointObjects, ABallThatNoLongerCollectsStillClearsThePointWithoutRecordingIt) {
    PointsTestWorld w;
    PointObject& point = PointIn(w.Instantiate("templates/points/stickman_point.json", {0, 0, 0}));
    auto manager = PointsManagerInstaller{}.Create(w.World(), w.FX());
    TestBall& ball = TestBall::Make(w.World(), {0, 2.5f, 0});
    ball.throwState->collecting = false;
    w.RunFor(1.0);
    EXPECT_FALSE(point.IsActive());
    EXPECT_TRUE(ball.throwState->record.empty());
}

TEST(PointsManager, InitialisesTheActivePointsAndARefreshPutsThemBackAsInstalled) {
    PointsTestWorld w;
    PointObject& small = PointIn(w.Instantiate("templates/points/stickman_point.json", {1, -2, 0}));
    PointObject& big = PointIn(w.Instantiate("templates/points/big_stickman_point.json", {3, -2, 0}));
    platform::SceneObject& hidden = w.Instantiate("templates/points/stickman_point.json", {5, -2, 0});
    // Has to happen before the manager is created, as that is when active points are gathered.
    PointIn(hidden).GetObject().SetActive(false);
    auto manager = PointsManagerInstaller{}.Create(w.World(), w.FX());

    // Two of the three placed points are listed, in the order in which they were placed.
    ASSERT_EQ(manager->PointsOnScene().size(), 2u);
    EXPECT_EQ(manager->PointsOnScene()[0].Get(), &small);
    EXPECT_EQ(manager->PointsOnScene()[1].Get(), &big);
    EXPECT_EQ(small.PointsManager(), manager.get());
    // A point that is inactive when the level is installed is never initialised.
    EXPECT_EQ(PointIn(hidden).PointsManager(), nullptr);
    platform::test::ExpectNear(big.InitialPosition(), {3, -2, 0}, 1e-5f);

    // No frames run in this test, so the ball at x = 20 never moves and the two calls below are
    // the only hits.
    TestBall& ball = TestBall::Make(w.World(), {20, 0, 0});
    small.OnBallCollided({}, ball);
    big.OnBallCollided({}, ball);
    // Feeding, moving and shrinking are changes a plain reactivation would leave behind; the
    // checks after the refresh show that each is undone as well.
    small.SetIsFeeded(true);
    big.GetObject().SetPosition({7, 7, 0});
    big.GetObject().SetLocalScale({0.2f, 0.2f, 0.2f});
    manager->Refresh();

    for (PointObject* point : {&small, &big}) {
        EXPECT_TRUE(point->IsActive());
        EXPECT_TRUE(CollidersOn(*point));
        EXPECT_FALSE(point->IsFeeded());
    }
    platform::test::ExpectNear(big.GetObject().Position(), {3, -2, 0}, 1e-5f);
    platform::test::ExpectNear(big.GetObject().LocalScale(), {1, 1, 1}, 1e-5f);
    // The refresh covers the points the manager took on, so one that was hidden at installation
    // stays hidden.
    EXPECT_FALSE(PointIn(hidden).IsActive());
}

// An authored share, how many points are taken away, and whether that must trigger a refresh.
struct DepletedCase {
    float refreshAtShare;
    int collected;  // of the four points
    bool refreshes;
};

class DepletedField : public testing::TestWithParam<DepletedCase> {};

// The field comes back when the share of its points still on it has fallen to the authored one
// (by default only when none is left); above that it is left as the throws left it.
TEST_P(DepletedField, RefreshesOnlyWhenTheShareLeftIsAtOrBelowTheAuthoredOne) {
    PointsTestWorld w;
    std::vector<PointObject*> points;
    // Four points make each one worth a quarter of the field, spaced 2 apart at x = 0, 2, 4 and 6.
    for (int i = 0; i < 4; ++i) {
        points.push_back(&PointIn(w.Instantiate("templates/points/stickman_point.json", {2.0f * i, -2, 0})));
    }
    PointsManagerInstaller installer;
    installer.SetRefreshAtShare(GetParam().refreshAtShare);
    auto manager = installer.Create(w.World(), w.FX());
    TestBall& ball = TestBall::Make(w.World(), {20, 0, 0});
    for (int i = 0; i < GetParam().collected; ++i) points[i]->OnBallCollided({}, ball);
    // Confirms the starting count first, so that a failure below points at the refresh decision
    // and not at the collecting.
    ASSERT_EQ(manager->PointsOnField(), 4 - GetParam().collected);

    EXPECT_EQ(manager->RefreshIfDepleted(), GetParam().refreshes);
    EXPECT_EQ(manager->PointsOnField(), GetParam().refreshes ? 4 : 4 - GetParam().collected);
}

// The pairs sit on both sides of the limit. At 0.5, two collected leave 2 / 4 = 0.5 and the field
// refreshes, while one collected leaves 3 / 4 = 0.75 and it does not. At 1.0 an untouched field, 4
// / 4, already qualifies.
INSTANTIATE_TEST_SUITE_P(Shares, DepletedField,
                         testing::Values(DepletedCase{0.0f, 4, true}, DepletedCase{0.0f, 3, false},
                                         DepletedCase{0.5f, 2, true}, DepletedCase{0.5f, 1, false},
                                         DepletedCase{1.0f, 0, true}));

// Being active and being on the field differ here: a collected refresh point stays visible while
// it regrows but is left out of the count, so 1 of 2 remains until it is back.
TEST(PointsManager, ARefreshPointGrowingBackIsNotOnTheFieldAndAManagerWithoutPointsNeverRefreshes) {
    PointsTestWorld w;
    auto& refresh = PointIn(w.Instantiate("templates/points/refresh_point.json", {0, -4, 0}));
    PointIn(w.Instantiate("templates/points/stickman_point.json", {3, -4, 0}));
    auto manager = PointsManagerInstaller{}.Create(w.World(), w.FX());
    w.app.Step();  // the refresh point is ready on its first frame
    TestBall& ball = TestBall::Make(w.World(), {20, 0, 0});
    // A frozen ball is kinematic, so it stays where it is through the long run below.
    ball.ToggleFreeze(true);
    refresh.OnBallCollided({}, ball);
    EXPECT_TRUE(refresh.IsActive());
    EXPECT_FALSE(refresh.IsOnField());
    EXPECT_EQ(manager->PointsOnField(), 1);
    // Longer than the regrowth of roughly 16.3 seconds, which leaves some margin before the count
    // is read.
    w.RunFor(17.0);
    EXPECT_TRUE(refresh.IsOnField());
    EXPECT_EQ(manager->PointsOnField(), 2);

    // With no points there is no share to compare, and the answer must be false even though
    // nothing is left on the field.
    PointsTestWorld empty;
    EXPECT_FALSE(PointsManagerInstaller{}.Create(empty.World(), empty.FX())->RefreshIfDepleted());
}

}  // namespace
}  // namespace Core::Points
