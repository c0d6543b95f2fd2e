#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/camera/virtual_camera.h"
#include "platform/math/quat.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

/// A 20x10 frame around a followed point, with a fifth of the window kept at the bottom, a
/// seventh at the top and a little at the sides, seen through a render camera put where the
/// rule says.
class VirtualCameraFramingTest : public ::testing::Test {
protected:
    VirtualCameraFramingTest() {
        world.SetRethrowExceptions(true);
        camera = &world.CreateObject("Main Camera").AddComponent<Camera>();
        target = &world.CreateObject("Target");
        target->SetPosition({7, -3, 0});
        view = &world.CreateObject("View").AddComponent<VirtualCamera>();
        view->SetFollow(target);
        view->SetFollowOffset({1, 2, 0});
        view->SetFieldOfView(50.0f);
        view->SetFrameSize({20, 10});
        view->SetFrameInsets({0.05f, 0.2f}, {0.1f, 0.15f});
    }

    void LookThrough(int width, int height) {
        world.Service<Screen>().SetSize(width, height);
        const CameraPose pose = view->TargetPose();
        camera->GetObject().SetPositionAndRotation(pose.position, pose.rotation);
        camera->SetFieldOfView(pose.fieldOfView);
    }

    /// The frame's corners and centre on screen.
    std::vector<Vec3> Frame() const {
        const Vec3 c = target->Position() + Vec3{1, 2, 0};
        std::vector<Vec3> points;
        for (const Vec3 d : {Vec3{-10, -5, 0}, Vec3{10, -5, 0}, Vec3{-10, 5, 0}, Vec3{10, 5, 0}, Vec3{}})
            points.push_back(camera->WorldToScreenPoint(c + d));
        return points;
    }

    World world;
    Camera* camera = nullptr;
    SceneObject* target = nullptr;
    VirtualCamera* view = nullptr;
};

TEST_F(VirtualCameraFramingTest, TheFrameFitsTheFreePartOfAnyWindowCentredAndTouchingItsNarrowerSides) {
    struct Window {
        int width, height;
    };
    float lastVisibleWidth = 0.0f;
    for (const Window w :
         {Window{540, 1170}, Window{540, 960}, Window{800, 600}, Window{1280, 720}, Window{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        LookThrough(w.width, w.height);
        const float left = 0.05f * w.width, right = 0.9f * w.width;
        const float bottom = 0.2f * w.height, top = 0.85f * w.height;
        const std::vector<Vec3> frame = Frame();
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_GE(frame[i].x, left - 0.01f);
            EXPECT_LE(frame[i].x, right + 0.01f);
            EXPECT_GE(frame[i].y, bottom - 0.01f);
            EXPECT_LE(frame[i].y, top + 0.01f);
        }
        EXPECT_NEAR(frame[4].x, (left + right) / 2.0f, 0.05f);
        EXPECT_NEAR(frame[4].y, (bottom + top) / 2.0f, 0.05f);
        // Tight: the frame fills the free part across or up, whichever is narrower for it.
        const float across = (frame[1].x - frame[0].x) / (right - left);
        const float up = (frame[2].y - frame[0].y) / (top - bottom);
        EXPECT_NEAR(std::max(across, up), 1.0f, 1e-3f);
        // A wider window shows more beside the frame, never less of it.
        const Vec3 leftEdge = camera->ScreenToWorldPoint({0, frame[4].y, frame[4].z});
        const Vec3 rightEdge =
            camera->ScreenToWorldPoint({static_cast<float>(w.width), frame[4].y, frame[4].z});
        const float visibleWidth = rightEdge.x - leftEdge.x;
        EXPECT_GE(visibleWidth, lastVisibleWidth - 1e-3f);
        lastVisibleWidth = visibleWidth;
    }
}

TEST_F(VirtualCameraFramingTest, ATurnedViewBacksOffAlongItsOwnForwardAxis) {
    view->GetObject().SetRotation(Quat::Euler(20.0f, -15.0f, 0.0f));
    LookThrough(540, 960);
    const std::vector<Vec3> frame = Frame();
    // The frame stands on the plane of play, not facing the turned camera, so only its centre is
    // exactly placed; it is in front of the camera and in the free part.
    EXPECT_GT(frame[4].z, 0.0f);
    EXPECT_NEAR(frame[4].x, (0.05f + 0.9f) / 2.0f * 540.0f, 0.05f);
    EXPECT_NEAR(frame[4].y, (0.2f + 0.85f) / 2.0f * 960.0f, 0.05f);
}

TEST_F(VirtualCameraFramingTest, WithoutAFrameSizeTheFollowOffsetIsThePlaceAsBefore) {
    view->SetFrameSize({});
    view->SetFollowOffset({0, 1, -30});
    LookThrough(1280, 720);
    const Vec3 expected = target->Position() + Vec3{0, 1, -30};
    EXPECT_EQ(camera->GetObject().Position(), expected);
}

}  // namespace
}  // namespace platform
