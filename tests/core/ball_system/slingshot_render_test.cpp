#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "../../platform/render/render_test_scene.h"
#include "core/ball_system/ball.h"
#include "core/ball_system/launch/slingshot_system/slingshot.h"
#include "platform/math/quat.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/ui/line_strip.h"
#include "throw_test_world.h"

namespace Core::BallSystem::Launch::SlingshotSystem {
namespace {

using platform::Color;
using platform::Vec3;

/// The slingshot pulled back over a shipped field, drawn as the player sees it while aiming.
/// Set SIEGEBALL_SHOTS_DIR to keep the picture (the README's is made so).
class SlingshotPicture : public platform::test::GlTest {};

TEST_F(SlingshotPicture, PulledBackItShowsTheIndicatorAlongTheAimAndTheStretchedBand) {
    Testing::ThrowTestWorld w;
    platform::World& world = w.World();
    world.CreateObject("Environment").AddComponent<platform::RenderEnvironment>();
    platform::SceneObject& sun = world.CreateObject("Sun");
    sun.SetLocalRotation(platform::Quat::Euler(40.0f, -30.0f, 0.0f));
    sun.AddComponent<platform::Light>();
    w.Loader().Instantiate({"templates/fields/funnel_field.json"});
    platform::SceneObject& eye = world.CreateObject("Camera");
    eye.SetPosition({2.5f, -2.5f, -16.0f});
    auto& camera = eye.AddComponent<platform::Camera>();
    camera.SetMain(true);

    Testing::ManualLauncherInput input;
    Slingshot& slingshot = w.NewSlingshot(input);
    Ball& ball = w.NewBall();
    slingshot.InsertBall(ball);
    input.drag.Raise({5.5f, -4.0f});
    w.app.Step();

    platform::OffscreenRenderer renderer(world, 540, 960);
    const platform::PixelBuffer picture = renderer.Capture();
    if (const char* dir = std::getenv("SIEGEBALL_SHOTS_DIR"))
        picture.SavePng(std::string(dir) + "/slingshot_aim.png");

    // The tip of the indicator stands on the aim line, 3.8 units out from the ball.
    const Vec3 aim = (Vec3{5.5f, -4.0f, 0.0f} - Vec3{2.5f, 2.0f, 0.0f}).Normalized();
    const Vec3 tip = Vec3{2.5f, 2.0f, 0.0f} + aim * 3.8f;
    const Color tipColour = platform::test::PixelAt(picture, camera.WorldToScreenPoint(tip));
    EXPECT_GT(tipColour.r, 0.6f);
    EXPECT_GT(tipColour.g, 0.5f);
    EXPECT_LT(tipColour.b, 0.45f) << "the yellow tip";
    // The pouch of the band is pulled away from the aim, behind the ball.
    const auto* band = slingshot.GetObject().GetComponentInChildren<platform::LineStrip>();
    const Vec3 pouch = band->WorldPoint(band->PointCount() / 2);
    EXPECT_LT(Vec3::Dot(pouch - Vec3{2.5f, 2.0f, 0.0f}, aim), -0.8f);
    const Color pouchColour = platform::test::PixelAt(picture, camera.WorldToScreenPoint(pouch));
    EXPECT_GT(pouchColour.r, 0.5f);
    EXPECT_LT(pouchColour.g, 0.35f) << "the red band";
}

}  // namespace
}  // namespace Core::BallSystem::Launch::SlingshotSystem
