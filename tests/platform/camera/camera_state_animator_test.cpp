/*
 * Drives a render camera through CameraStateAnimator and checks the position and field of view
 * that land on it. Play picks a named state, each state stands for a VirtualCamera, and app.Step
 * then moves the render camera from the pose it had towards that virtual camera's pose. Frames
 * last 1/60 s, so step counts read as time. A second fixture checks VirtualCamera alone:
 * following, damping and aiming.
 */
#include "platform/camera/camera_state_animator.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/math/vec3_expect.h"
#include "platform/time/headless_app.h"

namespace platform {
namespace {

using test::ExpectNear;

/// A render camera driven by an animator with three states, each a fixed virtual camera.
class CameraStateAnimatorTest : public ::testing::Test {
protected:
    CameraStateAnimatorTest() {
        world().SetRethrowExceptions(true);
        SceneObject& cameraObject = world().CreateObject("Main Camera");
        camera = &cameraObject.AddComponent<Camera>();
        animator = &cameraObject.AddComponent<CameraStateAnimator>();
        // The cameras differ in position and field of view, so the values on screen tell which
        // state is shown. Halfway from a to b is (5, 2, -10) with a field of view of 60.
        a = &AddVirtualCamera("A", {0.0f, 0.0f, -10.0f}, 40.0f);
        b = &AddVirtualCamera("B", {10.0f, 4.0f, -10.0f}, 80.0f);
        c = &AddVirtualCamera("C", {-6.0f, 2.0f, -20.0f}, 30.0f);
        animator->AddState("a", *a);
        animator->AddState("b", *b);
        animator->AddState("c", *c);
        // The wildcards make this the blend for pairs without a rule of their own. One linear
        // second makes progress equal to frames / 60.
        animator->SetDefaultBlend({"*", "*", 1.0f, Easing::Linear});
    }

    World& world() { return app.GetWorld(); }
    Vec3 CameraPosition() const { return camera->GetObject().Position(); }

    VirtualCamera& AddVirtualCamera(const char* name, Vec3 position, float fov) {
        SceneObject& object = world().CreateObject(name);
        object.SetPosition(position);
        auto& vcam = object.AddComponent<VirtualCamera>();
        vcam.SetFieldOfView(fov);
        return vcam;
    }

    HeadlessApp app;
    Camera* camera = nullptr;
    CameraStateAnimator* animator = nullptr;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
    VirtualCamera* c = nullptr;
};

TEST_F(CameraStateAnimatorTest, FirstStateCutsAndLinearBlendIsHalfwayAtHalfTime) {
    ASSERT_TRUE(animator->Play("a"));
    // With no earlier state there is nothing to blend from, so the first Play lands in one frame
    // despite the one-second default.
    app.Step();
    ExpectNear(CameraPosition(), {0.0f, 0.0f, -10.0f}, 1e-5f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
    EXPECT_FALSE(animator->IsBlending());

    ASSERT_TRUE(animator->Play("b"));
    app.Step(30);  // 0.5 s
    ExpectNear(CameraPosition(), {5.0f, 2.0f, -10.0f}, 1e-3f);
    EXPECT_NEAR(camera->FieldOfView(), 60.0f, 1e-3f);
    EXPECT_TRUE(animator->IsBlending());
    EXPECT_NEAR(animator->BlendProgress(), 0.5f, 1e-4f);

    // 61 frames in all, one more than the blend needs, so rounding in the summed frame times
    // cannot leave it just short of the end.
    app.Step(31);
    ExpectNear(CameraPosition(), {10.0f, 4.0f, -10.0f}, 1e-5f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 80.0f);
    EXPECT_FALSE(animator->IsBlending());
}

TEST_F(CameraStateAnimatorTest, EasingShapesTheBlend) {
    animator->AddBlend({"a", "b", 1.0f, Easing::EaseInOut});
    animator->Play("a");
    app.Step();
    animator->Play("b");
    app.Step(15);  // a quarter of the way in time, 0.15625 of the way eased
    // Smooth-step at 0.25 is 3 · 0.0625 - 2 · 0.015625 = 0.15625, so x is 1.5625 where a linear
    // blend would give 2.5.
    EXPECT_NEAR(CameraPosition().x, 10.0f * 0.15625f, 1e-3f);
    app.Step(15);
    EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-3f);
}

TEST_F(CameraStateAnimatorTest, NewStateMidBlendStartsFromThePoseOnScreen) {
    animator->Play("a");
    app.Step();
    animator->Play("b");
    app.Step(30);
    // Read from the render camera, halfway between a and b. The next blend must start here and not
    // at b's pose, or the picture would jump.
    const Vec3 onScreen = CameraPosition();
    const float fovOnScreen = camera->FieldOfView();
    ASSERT_NEAR(onScreen.x, 5.0f, 1e-3f);

    animator->Play("c");
    app.Step();
    // One frame of a one-second blend covers 1/60 of the way: x goes from 5 towards -6 and reaches
    // about 4.82.
    const float t = 1.0f / 60.0f;
    ExpectNear(CameraPosition(), Vec3::Lerp(onScreen, {-6.0f, 2.0f, -20.0f}, t), 1e-3f);
    EXPECT_NEAR(camera->FieldOfView(), fovOnScreen + (30.0f - fovOnScreen) * t, 1e-3f);
    app.Step(60);
    ExpectNear(CameraPosition(), {-6.0f, 2.0f, -20.0f}, 1e-5f);
}

TEST_F(CameraStateAnimatorTest, UnknownStateWarnsAndChangesNothing) {
    animator->Play("a");
    app.Step();
    animator->Play("b");
    app.Step(10);
    const Vec3 before = CameraPosition();
    LogCapture log;
    EXPECT_FALSE(animator->Play("nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "nowhere"));
    EXPECT_EQ(animator->CurrentState(), "b");
    EXPECT_TRUE(animator->IsBlending());
    // The running blend goes on as if nothing happened.
    app.Step(20);
    // 10 frames before the failed call and 20 after it make half the blend. A blend restarted from
    // x = 1.67 would only have reached about 4.4.
    EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-3f);
    EXPECT_GT(CameraPosition().x, before.x);
}

TEST_F(CameraStateAnimatorTest, AuthoredBlendsAreFoundMostSpecificFirst) {
    animator->AddBlend({"a", "*", 2.0f, Easing::EaseIn});
    animator->AddBlend({"*", "c", 3.0f, Easing::EaseOut});
    // All three rules match a to c. The exact pair is added last, so a search that took the first
    // match would return 2 s instead of 4 s.
    animator->AddBlend({"a", "c", 4.0f, Easing::Cut});
    struct Case {
        const char* from;
        const char* to;
        float seconds;
        Easing easing;
    } cases[] = {
        {"a", "c", 4.0f, Easing::Cut},    {"a", "b", 2.0f, Easing::EaseIn}, {"b", "c", 3.0f, Easing::EaseOut},
        {"b", "a", 1.0f, Easing::Linear}, {"", "c", 3.0f, Easing::EaseOut},
    };
    // a to b falls back to the rule for its source, b to c to the rule for its destination and b
    // to a to the default. An empty source name still matches the wildcard.
    for (const Case& test : cases) {
        const CameraBlend blend = animator->FindBlend(test.from, test.to);
        EXPECT_FLOAT_EQ(blend.seconds, test.seconds) << test.from << " -> " << test.to;
        EXPECT_EQ(blend.easing, test.easing) << test.from << " -> " << test.to;
    }
}

TEST_F(CameraStateAnimatorTest, CutAndZeroLengthBlendsLandAtOnce) {
    // Two ways to change at once: Cut ignores its two seconds, and a linear blend of zero length
    // is complete on its first frame.
    animator->AddBlend({"a", "b", 2.0f, Easing::Cut});
    animator->AddBlend({"b", "c", 0.0f, Easing::Linear});
    std::vector<std::string> reached;
    animator->BlendCompleted.Subscribe([&](const std::string& state) { reached.push_back(state); });
    animator->Play("a");
    app.Step();
    animator->Play("b");
    app.Step();
    ExpectNear(CameraPosition(), {10.0f, 4.0f, -10.0f}, 1e-5f);
    animator->Play("c");
    app.Step();
    ExpectNear(CameraPosition(), {-6.0f, 2.0f, -20.0f}, 1e-5f);
    // Instant changes raise BlendCompleted too, once per state and including the very first one.
    EXPECT_EQ(reached, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CameraStateAnimatorTest, BlendsRunInGameTimeUnlessToldOtherwise) {
    animator->Play("a");
    app.Step();
    animator->Play("b");
    // At time scale 0 game time stands still, so 30 steps leave the camera at a. The same blend
    // then runs on unscaled time, and the stalled frames do not count: 30 more steps give x = 5.
    world().Time().timeScale = 0.0f;
    app.Step(30);
    EXPECT_NEAR(CameraPosition().x, 0.0f, 1e-5f);
    animator->SetUseUnscaledTime(true);
    app.Step(30);
    EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-3f);
}

TEST_F(CameraStateAnimatorTest, InitialStateIsTakenOnTheFirstFrame) {
    // Play is not called here; the first step enters the state and lands on its pose without a
    // blend.
    animator->SetInitialState("c");
    app.Step();
    EXPECT_EQ(animator->CurrentState(), "c");
    ExpectNear(CameraPosition(), {-6.0f, 2.0f, -20.0f}, 1e-5f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 30.0f);
}

TEST_F(CameraStateAnimatorTest, BlendFollowsAMovingTarget) {
    SceneObject& ball = world().CreateObject("ball");
    // b now takes its position from the ball plus the offset, so the place its own object was
    // given no longer matters.
    b->SetFollow(&ball);
    b->SetFollowOffset({0.0f, 1.0f, -5.0f});
    animator->Play("a");
    app.Step();
    animator->Play("b");
    app.Step(30);
    ball.SetPosition({20.0f, 0.0f, 0.0f});
    app.Step();
    // Halfway-ish between the fixed start and where the target now is.
    const float t = 31.0f / 60.0f;
    // The start stays at a's pose while the end is read anew each frame, here (20, 0, 0) + (0, 1,
    // -5). At t = 31/60 x is about 10.3.
    ExpectNear(CameraPosition(), Vec3::Lerp({0.0f, 0.0f, -10.0f}, {20.0f, 1.0f, -5.0f}, t), 1e-3f);
}

class VirtualCameraTest : public ::testing::Test {
protected:
    VirtualCameraTest() {
        app.GetWorld().SetRethrowExceptions(true);
        target = &app.GetWorld().CreateObject("target");
        vcam = &app.GetWorld().CreateObject("vcam").AddComponent<VirtualCamera>();
        vcam->SetFollow(target);
        vcam->SetFollowOffset({0.0f, 2.0f, -8.0f});
    }

    HeadlessApp app;
    SceneObject* target = nullptr;
    VirtualCamera* vcam = nullptr;
};

TEST_F(VirtualCameraTest, RigidFollowStaysAtTheOffset) {
    app.Step();
    target->SetPosition({3.0f, 0.0f, 1.0f});
    app.Step();
    ExpectNear(vcam->Pose().position, {3.0f, 2.0f, -7.0f}, 1e-5f);
    // In target space the offset turns with the target.
    vcam->SetOffsetSpace(VirtualCamera::OffsetSpace::Target);
    // A yaw of 90 degrees turns +z into +x, so the offset (0, 2, -8) becomes (-8, 2, 0). Added to
    // the target at (3, 0, 1) it gives (-5, 2, 1).
    target->SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));
    app.Step();
    ExpectNear(vcam->Pose().position, {3.0f - 8.0f, 2.0f, 1.0f}, 1e-4f);
}

TEST_F(VirtualCameraTest, DampingCatchesUpInAboutItsSeconds) {
    vcam->SetDamping({1.0f, 0.0f, 0.5f});
    // The first update goes straight to the offset in spite of the damping, so the jump below
    // starts from a known pose.
    app.Step();
    ExpectNear(vcam->Pose().position, {0.0f, 2.0f, -8.0f}, 1e-5f);
    target->SetPosition({10.0f, 10.0f, 10.0f});
    app.Step(6);  // 0.1 s
    const Vec3 early = vcam->Pose().position;
    EXPECT_GT(early.x, 0.5f);
    EXPECT_LT(early.x, 9.0f);
    EXPECT_FLOAT_EQ(early.y, 12.0f);        // no damping on y
    // z also has 10 to go but starts at -8, so the distance covered is compared and not the
    // coordinate.
    EXPECT_GT(early.z - (-8.0f), early.x);  // half the damping: further along
    app.Step(54);                           // 1 s in all: 1% of the jump left on x
    EXPECT_NEAR(vcam->Pose().position.x, 9.9f, 0.02f);
    // A second update in the same frame does not move it again.
    const Vec3 now = vcam->Pose().position;
    // Otherwise the speed of the damping would depend on how often the pose is updated within a
    // frame.
    ExpectNear(vcam->UpdatePose().position, now, 1e-6f);
}

TEST_F(VirtualCameraTest, LookAtTurnsTowardsTheTarget) {
    SceneObject& aim = app.GetWorld().CreateObject("aim");
    aim.SetPosition({5.0f, 0.0f, 0.0f});
    vcam->SetLookAt(&aim);
    app.Step();
    const Vec3 forward = vcam->Pose().rotation * Vec3::Forward();
    // The follow offset still holds the camera at (0, 2, -8), so the expected direction is (5, -2,
    // 8) scaled to unit length.
    ExpectNear(forward, (aim.Position() - vcam->Pose().position).Normalized(), 1e-4f);
    // Without a look-at target it keeps its own object's rotation.
    vcam->SetLookAt(nullptr);
    vcam->GetObject().SetRotation(Quat::Euler(15.0f, 0.0f, 0.0f));
    app.Step();
    EXPECT_TRUE(vcam->Pose().rotation == Quat::Euler(15.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace platform
