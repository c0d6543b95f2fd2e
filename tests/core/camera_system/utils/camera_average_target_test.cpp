/*
 * Checks how an object carrying a CameraAverageTarget moves to the mean position of its targets
 * while frames are stepped by hand. Each test sets up targets, a lock, a delayed move or a watch
 * point, steps the app, then compares the anchor's position exactly. The steps between a change
 * and its check matter, because the anchor moves during frames and not inside the call that
 * changes its targets.
 */
#include "core/camera_system/utils/camera_average_target.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"

namespace Core::CameraSystem::Utils {
namespace {

class CameraAverageTargetTest : public ::testing::Test {
protected:
    CameraAverageTargetTest() {
        World().SetRethrowExceptions(true);
        anchorObject = &World().CreateObject("Anchor");
        // Away from every target used below, so an anchor that stayed put cannot be mistaken for
        // one that reached an average.
        anchorObject->SetPosition({100, 100, 0});
        anchor = &anchorObject->AddComponent<CameraAverageTarget>();
    }

    platform::World& World() { return app.GetWorld(); }

    platform::SceneObject& AddTarget(platform::Vec3 position) {
        platform::SceneObject& target = World().CreateObject("Arrow");
        target.SetPosition(position);
        anchor->Targets().emplace_back(&target);
        return target;
    }

    platform::HeadlessApp app;
    platform::SceneObject* anchorObject = nullptr;
    CameraAverageTarget* anchor = nullptr;
};

TEST_F(CameraAverageTargetTest, WithoutTargetsTheAnchorStaysWhereItIs) {
    app.Step(10);
    EXPECT_EQ(anchorObject->Position(), (platform::Vec3{100, 100, 0}));
    EXPECT_FALSE(anchor->GetAveragePosition().has_value());
}

TEST_F(CameraAverageTargetTest, FollowsTheMeanOfTheLiveTargetsOnly) {
    AddTarget({0, 0, 0});
    platform::SceneObject& gone = AddTarget({90, 90, 0});
    AddTarget({10, 4, 0});
    // The mean is (0 + 10) / 2 = 5 and (0 + 4) / 2 = 2; counting the destroyed target too would
    // give about (33.3, 31.3).
    World().Destroy(gone);
    app.Step(3);
    EXPECT_EQ(anchorObject->Position(), (platform::Vec3{5, 2, 0}));
}

TEST_F(CameraAverageTargetTest, WhenEveryTargetIsGoneTheAnchorStaysAtItsLastAverage) {
    platform::SceneObject& only = AddTarget({4, 6, 0});
    app.Step(3);
    World().Destroy(only);
    app.Step(3);
    EXPECT_EQ(anchorObject->Position(), (platform::Vec3{4, 6, 0}));
}

TEST_F(CameraAverageTargetTest, LockedAnchorIgnoresTargetsButADelayedMoveStillLands) {
    // Must exist before Lock(), whose message is expected to be the first entry captured.
    platform::LogCapture log;
    AddTarget({8, 8, 0});
    anchor->Lock();
    anchor->MoveDelayPosition({1, 2, 3}, 1.0f);
    app.Step(30);
    EXPECT_EQ(anchorObject->Position(), (platform::Vec3{100, 100, 0}));
    // At 60 Hz the first 30 frames reach 0.5 s of the 1 s delay, with no partial movement; these
    // 40 bring the total to about 1.17 s.
    app.Step(40);
    EXPECT_EQ(anchorObject->Position(), (platform::Vec3{1, 2, 3}));
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().front().message, "Locking avg target");
}

TEST_F(CameraAverageTargetTest, ADelayedMoveOnAnUnlockedAnchorIsPulledBackToTheTargets) {
    AddTarget({8, 8, 0});
    anchor->MoveDelayPosition({1, 2, 3}, 1.0f);
    // The move lands inside a frame's sequences; the next physics step pulls the anchor back.
    bool moved = app.RunUntil([&] { return anchorObject->Position() == platform::Vec3{1, 2, 3}; }, 120);
    EXPECT_TRUE(moved);
    app.Step(2);
    EXPECT_EQ(anchorObject->Position(), (platform::Vec3{8, 8, 0}));
}

/// A volley from x = -25 at the bastion at x = 25, over a battlefield of x -40..40, y -5..60.
TEST_F(CameraAverageTargetTest, WatchingABastionFollowsTheArrowsOnlyOverTheBattlefieldUntilPastIt) {
    const platform::Vec3 attacked{25, 8, 0};
    const platform::Bounds battlefield = platform::Bounds::FromMinMax({-40, -5, -1}, {40, 60, 1});
    struct Case {
        const char* what;
        platform::Vec3 arrows;
        platform::Vec3 anchorAt;
    };
    const Case cases[] = {
        {"on the way, high up", {0, 40, 0}, {0, 40, 0}},
        {"short of the bastion", {24, 3, 0}, {24, 3, 0}},
        {"past it", {26, 12, 0}, attacked},
        {"out of the box above", {-10, 61, 0}, attacked},
        {"out of the box beside", {-41, 0, 0}, attacked},
        {"fallen below the ground", {5, -6, 0}, attacked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one anchor, so the previous case's arrow, lock and watch point have to
        // be replaced before the next one.
        anchor->Targets().clear();
        anchor->Unlock();
        anchor->WatchFor(attacked, 1.0f, battlefield);
        platform::SceneObject& arrow = AddTarget(c.arrows);
        app.Step(2);
        EXPECT_EQ(anchorObject->Position(), c.anchorAt);
        // Once on the bastion it stays there, even if the arrows came back over the field.
        arrow.SetPosition({0, 20, 0});
        app.Step(2);
        // The new spot is inside the box and short of x = 25, so only an anchor that was still
        // following goes there.
        const platform::Vec3 expected = c.anchorAt == attacked ? attacked : platform::Vec3{0, 20, 0};
        EXPECT_EQ(anchorObject->Position(), expected);
    }
    // The other way round: from the right, x below the attacked bastion's is past it.
    anchor->Targets().clear();
    anchor->WatchFor({-25, 8, 0}, -1.0f, battlefield);
    // This lies inside the battlefield, so only the direction of -1 makes it count as past: -26 is
    // below -25.
    AddTarget({-26, 10, 0});
    app.Step(2);
    EXPECT_TRUE(anchor->IsHoldingWatchPoint());
    // Without a watch point the arrows are followed anywhere.
    anchor->StopWatching();
    // The arrow is still in the target list, so following resumes from it without adding it again.
    app.Step(2);
    EXPECT_EQ(anchorObject->Position(), (platform::Vec3{-26, 10, 0}));
}

}  // namespace
}  // namespace Core::CameraSystem::Utils
