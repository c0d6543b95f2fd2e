/*
 * Checks how Camera converts between screen pixels and world points, against figures worked out by
 * hand and by going there and back. A screen point holds pixels from the bottom left corner in x
 * and y, and the depth along the camera's forward axis in z. The size comes from the world's
 * Screen service, so a change there alters the aspect without a call on the camera. The last tests
 * cover Screen's own rules and how Camera::Main chooses.
 */
#include "platform/camera/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/base/error.h"
#include "platform/camera/screen.h"
#include "platform/math/vec3_expect.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// Half of the fixture's 60° vertical field of view; the tangent is half the visible height at
// depth 1.
constexpr float kTan30 = 0.57735027f;

using test::ExpectNear;

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        world.SetRethrowExceptions(true);
        SceneObject& object = world.CreateObject("Main Camera");
        // Ten units back, so that screen depth 10 falls on the world plane z = 0.
        object.SetPosition({0.0f, 0.0f, -10.0f});
        camera = &object.AddComponent<Camera>();
        camera->SetFieldOfView(60.0f);
    }

    World world;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenPointAtDepthLandsOnThePlaneThatFar) {
    const Vec2 size = world.Service<Screen>().Size();
    // The pixel positions used below, such as the centre (270, 480), hold only for this default
    // size.
    ASSERT_EQ(size.x, 540.0f);
    ASSERT_EQ(size.y, 960.0f);
    ExpectNear(camera->ScreenToWorldPoint({270.0f, 480.0f, 10.0f}), {0.0f, 0.0f, 0.0f}, 1e-5f);
    ExpectNear(camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}), {270.0f, 480.0f, 10.0f}, 1e-3f);
    // Vertical field of view: the top edge of the screen at depth 10 is 10·tan(30°) up.
    ExpectNear(camera->ScreenToWorldPoint({270.0f, 960.0f, 10.0f}), {0.0f, 10.0f * kTan30, 0.0f}, 1e-4f);
    ExpectNear(camera->WorldToScreenPoint({0.0f, 10.0f * kTan30, 0.0f}), {270.0f, 960.0f, 10.0f}, 1e-2f);
    // The right edge is the top edge times the aspect.
    const float aspect = 540.0f / 960.0f;
    ExpectNear(camera->ScreenToWorldPoint({540.0f, 480.0f, 10.0f}), {10.0f * kTan30 * aspect, 0.0f, 0.0f},
               1e-4f);
    // Pixel (0, 0) is the bottom left corner, so both world coordinates are negative.
    ExpectNear(camera->ScreenToWorldPoint({0.0f, 0.0f, 10.0f}),
               {-10.0f * kTan30 * aspect, -10.0f * kTan30, 0.0f}, 1e-4f);
}

TEST_F(CameraTest, ScreenToWorldToScreenRoundTripsAtSeveralDepths) {
    const Vec3 cases[] = {
        {270.0f, 480.0f, 0.5f},  {0.0f, 0.0f, 1.0f},       {540.0f, 960.0f, 10.0f},
        {100.0f, 800.0f, 25.0f}, {413.5f, 12.25f, 100.0f}, {270.0f, 100.0f, 900.0f},
    };
    for (const Vec3& screen : cases) {
        const Vec3 world = camera->ScreenToWorldPoint(screen);
        // With an unturned camera world z is -10 plus the depth at every pixel, not just at the
        // centre, because depth is measured to a plane and not along the slanted ray.
        EXPECT_NEAR(world.z, -10.0f + screen.z, 1e-3f * screen.z) << screen.x << "," << screen.y;
        const Vec3 back = camera->WorldToScreenPoint(world);
        // The tolerance grows with depth, as float error grows with the size of the coordinates;
        // up to depth 1 it stays at 2e-3.
        ExpectNear(back, screen, 2e-3f * std::max(1.0f, screen.z));
    }
}

TEST_F(CameraTest, TurnedAndMovedCameraRoundTripsWorldPoints) {
    world.Service<Screen>().SetSize(1080, 1920);
    camera->GetObject().SetPositionAndRotation({3.0f, 7.0f, -12.0f}, Quat::Euler(25.0f, -40.0f, 10.0f));
    camera->SetFieldOfView(45.0f);
    const Vec3 points[] = {{0.0f, 0.0f, 0.0f}, {2.0f, 5.0f, -3.0f}, {-4.0f, 1.0f, 6.0f}};
    for (const Vec3& point : points) {
        const Vec3 screen = camera->WorldToScreenPoint(point);
        // Depth is the distance along the camera's forward axis.
        EXPECT_NEAR(screen.z,
                    Vec3::Dot(point - camera->GetObject().Position(), camera->GetObject().Forward()), 1e-3f);
        ExpectNear(camera->ScreenToWorldPoint(screen), point, 2e-3f);
    }
}

TEST_F(CameraTest, MatricesAgreeWithTheConversions) {
    camera->GetObject().SetRotation(Quat::Euler(10.0f, 20.0f, 0.0f));
    const Vec3 point{1.0f, 2.0f, 3.0f};
    const Vec3 ndc = camera->ViewProjectionMatrix().MultiplyPoint(point);
    const Vec3 screen = camera->WorldToScreenPoint(point);
    // Normalized coordinates run from -1 to 1 and pixels from 0 to 540, so adding 1 and
    // multiplying by half the width converts them. The height works the same way with 480.
    EXPECT_NEAR((ndc.x + 1.0f) * 270.0f, screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1.0f) * 480.0f, screen.y, 1e-2f);
    // Clip depth runs from -1 at the near plane to 1 at the far plane.
    const Vec3 nearPoint = camera->ScreenToWorldPoint({100.0f, 200.0f, camera->NearClipPlane()});
    const Vec3 farPoint = camera->ScreenToWorldPoint({100.0f, 200.0f, camera->FarClipPlane()});
    EXPECT_NEAR(camera->ViewProjectionMatrix().MultiplyPoint(nearPoint).z, -1.0f, 1e-3f);
    EXPECT_NEAR(camera->ViewProjectionMatrix().MultiplyPoint(farPoint).z, 1.0f, 1e-3f);
}

TEST_F(CameraTest, RayThroughAPixelPassesThroughItsWorldPoints) {
    const Ray centre = camera->ScreenPointToRay(Vec2{270.0f, 480.0f});
    // The ray starts on the near plane and not at the camera's own position.
    ExpectNear(centre.origin, {0.0f, 0.0f, -10.0f + camera->NearClipPlane()}, 1e-5f);
    ExpectNear(centre.direction, Vec3::Forward(), 1e-6f);

    const Vec2 pixel{50.0f, 700.0f};
    const Ray ray = camera->ScreenPointToRay(pixel);
    EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
    const Vec3 onPlane = camera->ScreenToWorldPoint({pixel.x, pixel.y, 10.0f});
    // GetPoint takes a distance from the ray's origin along its unit direction, which is not the
    // screen depth of 10, so it is measured here.
    const float distance = Vec3::Distance(ray.origin, onPlane);
    ExpectNear(ray.GetPoint(distance), onPlane, 1e-3f);
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    const Vec3 corner = camera->ScreenToWorldPoint({540.0f, 960.0f, 10.0f});
    world.Service<Screen>().SetSize(960, 540);
    EXPECT_NEAR(camera->Aspect(), 960.0f / 540.0f, 1e-6f);
    // Same vertical extent, wider horizontal one.
    const Vec3 wide = camera->ScreenToWorldPoint({960.0f, 540.0f, 10.0f});
    EXPECT_NEAR(wide.y, corner.y, 1e-4f);
    // Half the width scales with the aspect while the vertical angle stays fixed: 1.7778 / 0.5625
    // makes x about 3.16 times larger.
    EXPECT_NEAR(wide.x, corner.x * (960.0f / 540.0f) / (540.0f / 960.0f), 1e-3f);
}

TEST(ScreenTest, RejectsEmptySizesAndReportsChanges) {
    World world;
    Screen& screen = world.Service<Screen>();
    int raised = 0;
    screen.Resized.Subscribe([&](int w, int h) {
        ++raised;
        EXPECT_EQ(w, 720);
        EXPECT_EQ(h, 1280);
    });
    screen.SetSize(720, 1280);
    // Setting the size it already has must not raise Resized, so the count stays at 1.
    screen.SetSize(720, 1280);
    EXPECT_EQ(raised, 1);
    EXPECT_THROW(screen.SetSize(0, 100), ArgumentError);
    EXPECT_THROW(screen.SetSize(100, -1), ArgumentError);
    // The refused calls left the earlier width in place.
    EXPECT_EQ(screen.Width(), 720);
}

TEST(CameraMainTest, PrefersTheFlaggedCameraAndSkipsInactiveOnes) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    SceneObject& first = world.CreateObject("first");
    Camera& a = first.AddComponent<Camera>();
    SceneObject& second = world.CreateObject("second");
    Camera& b = second.AddComponent<Camera>();
    // Neither camera is flagged yet, and the one created first is returned.
    EXPECT_EQ(Camera::Main(world), &a);
    b.SetMain(true);
    EXPECT_EQ(Camera::Main(world), &b);
    // The flag does not help a camera on an inactive object; the choice falls back to a.
    second.SetActive(false);
    EXPECT_EQ(Camera::Main(world), &a);
    first.SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
}  // namespace platform
