/*
 * Plays clips on a small object hierarchy and checks the pose at chosen times. Each clip is added
 * under a trigger, its channels address children by path, and frames are stepped by hand, so
 * expected values follow from linear curves and frame counts. The recurring rule is that a clip
 * only borrows the pose: when it finishes, is stopped or its object is deactivated, the idle pose
 * comes back.
 */
#include "platform/animation/animator.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/math/vec3_expect.h"
#include "platform/time/headless_app.h"

namespace platform {
namespace {

using test::ExpectNear;

/// A warrior with an arm and a hand; "attack" swings the arm and pops the hand for 0.5 s.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        world().SetRethrowExceptions(true);
        root = &world().CreateObject("Warrior");
        arm = &world().CreateObject("Arm", root);
        hand = &world().CreateObject("Hand", arm);
        // The idle values are all different from zero or one, so returning to defaults instead of
        // the idle pose would be noticed.
        arm->SetLocalPosition({1.0f, 2.0f, 3.0f});
        arm->SetLocalRotation(Quat::Euler(10.0f, 0.0f, 0.0f));
        hand->SetLocalScale({2.0f, 2.0f, 2.0f});
        animator = &root->AddComponent<Animator>();

        AnimationClip attack;
        attack.trigger = "attack";
        AnimationChannel swing;
        swing.path = "Arm";
        swing.property = AnimatedProperty::Rotation;
        // Only the y curve is set. The idle rotation of 10 degrees about x has to survive the
        // swing.
        swing.y = ValueCurve::Linear(0.0f, 0.0f, 0.5f, 90.0f);
        AnimationChannel lift;
        lift.path = "Arm";
        lift.property = AnimatedProperty::Position;
        lift.y = ValueCurve{{0.0f, 2.0f, 0.0f, 0.0f}, {0.25f, 3.0f, 0.0f, 0.0f}, {0.5f, 2.0f, 0.0f, 0.0f}};
        AnimationChannel pop;
        pop.path = "Arm/Hand";
        pop.property = AnimatedProperty::Scale;
        // The clip starts at scale 1 and ends at 5 while idle is 2, so neither end of the clip can
        // pass for the idle pose.
        pop.x = pop.y = pop.z = ValueCurve::Linear(0.0f, 1.0f, 0.5f, 5.0f);
        attack.channels = {swing, lift, pop};
        animator->AddClip(attack);
    }

    World& world() { return app.GetWorld(); }

    HeadlessApp app;
    SceneObject* root = nullptr;
    SceneObject* arm = nullptr;
    SceneObject* hand = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysTheClipOnChildrenThenReturnsToIdle) {
    std::vector<std::string> finished;
    animator->ClipFinished.Subscribe([&](const std::string& trigger) { finished.push_back(trigger); });
    animator->SetTrigger("attack");
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_EQ(animator->CurrentTrigger(), "attack");
    // Half-way through, the swing is at 45 degrees, the lift at its peak of 3, and the scale at 1
    // + 4 × 0.5 = 3.
    app.Step(15);  // 0.25 s
    // Only the animated axes move; x and z of the position and rotation stay idle.
    ExpectNear(arm->LocalPosition(), {1.0f, 3.0f, 3.0f}, 1e-3f);
    ExpectNear(arm->LocalRotation().EulerAngles(), {10.0f, 45.0f, 0.0f}, 1e-2f);
    ExpectNear(hand->LocalScale(), {3.0f, 3.0f, 3.0f}, 1e-3f);
    EXPECT_TRUE(finished.empty());

    // 31 frames in total are just over the clip's 0.5 s, so rounding of the frame times cannot
    // leave it unfinished.
    app.Step(16);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(finished, std::vector<std::string>{"attack"});
    ExpectNear(arm->LocalPosition(), {1.0f, 2.0f, 3.0f}, 1e-5f);
    EXPECT_TRUE(arm->LocalRotation() == Quat::Euler(10.0f, 0.0f, 0.0f));
    ExpectNear(hand->LocalScale(), {2.0f, 2.0f, 2.0f}, 1e-5f);
}

TEST_F(AnimatorTest, RetriggerMidClipRestartsAndKeepsTheTrueIdlePose) {
    animator->SetTrigger("attack");
    app.Step(20);
    // The hand is at about 3.67 here. Taking the idle pose afresh from this moment would leave the
    // object distorted once the clip ends.
    animator->SetTrigger("attack");
    EXPECT_NEAR(animator->ClipTime(), 0.0f, 1e-6f);
    app.Step(10);
    // 30 frames have passed since the first trigger, enough to end the clip had the second trigger
    // not restarted it.
    EXPECT_TRUE(animator->IsPlaying());
    app.Step(30);
    EXPECT_FALSE(animator->IsPlaying());
    ExpectNear(arm->LocalPosition(), {1.0f, 2.0f, 3.0f}, 1e-5f);
    ExpectNear(hand->LocalScale(), {2.0f, 2.0f, 2.0f}, 1e-5f);
    EXPECT_TRUE(arm->LocalRotation() == Quat::Euler(10.0f, 0.0f, 0.0f));
}

TEST_F(AnimatorTest, UnknownTriggerWarnsAndChangesNothing) {
    animator->SetTrigger("attack");
    app.Step(5);
    const float time = animator->ClipTime();
    const Vec3 position = arm->LocalPosition();
    LogCapture log;
    // No frame is stepped after this call, so a change in time or position could come only from
    // the call.
    animator->SetTrigger("dance");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "dance"));
    EXPECT_EQ(animator->CurrentTrigger(), "attack");
    EXPECT_FLOAT_EQ(animator->ClipTime(), time);
    ExpectNear(arm->LocalPosition(), position, 1e-6f);
}

TEST_F(AnimatorTest, DeactivatingMidClipReturnsToIdle) {
    animator->SetTrigger("attack");
    app.Step(10);
    root->SetActive(false);
    // Checked without stepping a frame: deactivation itself ends the clip and restores the pose.
    EXPECT_FALSE(animator->IsPlaying());
    ExpectNear(arm->LocalPosition(), {1.0f, 2.0f, 3.0f}, 1e-5f);
    ExpectNear(hand->LocalScale(), {2.0f, 2.0f, 2.0f}, 1e-5f);
}

TEST_F(AnimatorTest, MissingChildPathWarnsAndTheRestStillPlays) {
    AnimationClip wave;
    wave.trigger = "wave";
    AnimationChannel lost;
    lost.path = "Arm/Finger";
    lost.x = ValueCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    AnimationChannel self;
    // With no path, the channel drives the animator's own object, and with no property set it
    // moves the position.
    self.x = ValueCurve::Linear(0.0f, 0.0f, 1.0f, 4.0f);
    wave.channels = {lost, self};
    animator->AddClip(wave);
    // Capturing starts after the clip was added, so the warning has to come from the trigger.
    LogCapture log;
    animator->SetTrigger("wave");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Arm/Finger"));
    app.Step(30);
    // Half a second along a line from 0 to 4 gives 2.
    EXPECT_NEAR(root->LocalPosition().x, 2.0f, 1e-3f);
}

TEST_F(AnimatorTest, LoopingClipWrapsAroundUntilStopped) {
    AnimationClip idle;
    idle.trigger = "sway";
    idle.loop = true;
    idle.duration = 1.0f;
    AnimationChannel sway;
    sway.path = "Arm";
    sway.x = ValueCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
    idle.channels = {sway};
    animator->AddClip(idle);
    animator->SetTrigger("sway");
    app.Step(90);  // 1.5 s: half-way through the second loop
    EXPECT_TRUE(animator->IsPlaying());
    // 1.5 s wraps to 0.5 s within the one-second loop, which gives 5 of 10.
    EXPECT_NEAR(arm->LocalPosition().x, 5.0f, 1e-2f);
    // A looping clip does not end by itself. Stopping it puts the arm back to its idle x of 1 at
    // once.
    animator->Stop();
    EXPECT_NEAR(arm->LocalPosition().x, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace platform
