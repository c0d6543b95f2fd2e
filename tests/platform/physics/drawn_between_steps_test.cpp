#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../render/render_test_scene.h"
#include "physics_fixture.h"
#include "platform/render/offscreen_renderer.h"

namespace physics_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 1.0f / 30.0f;

/// A tower of six unit blocks dropped from above the ground onto it, stepped at 30 steps a
/// second and run at 60 frames a second, as the game runs in a window.
struct FallingTower {
    explicit FallingTower(bool interpolate) {
        world.SetRethrowExceptions(true);
        PhysicsWorldSettings settings;
        settings.stepLength = kStep;
        physics.SetSettings(settings);
        physics.SetDrawInterpolated(interpolate);
        SceneObject& ground = world.CreateObject("Ground");
        ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        for (int i = 0; i < 6; ++i) {
            SceneObject& block = world.CreateObject("Block");
            block.SetPosition({0.0f, 3.0f + 1.2f * static_cast<float>(i), 0.0f});
            // A little turned, so that it lands on an edge and topples.
            block.SetRotation(Quat::Euler(0.0f, 0.0f, 4.0f + 2.0f * static_cast<float>(i)));
            block.AddComponent<BoxCollider>();
            block.AddComponent<RigidBody>();
            blocks.push_back(&block);
        }
    }
    SceneObject& Top() { return *blocks.back(); }

    HeadlessApp app;
    World& world = app.GetWorld();
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    std::vector<SceneObject*> blocks;
};

struct Seen {
    float drawn;
    float stepped;
};

/// Runs `frames` frames, drawing after each (as the window does), and notes the top block's
/// height as drawn and as the game reads it after the drawing.
std::vector<Seen> RunDrawn(FallingTower& tower, int frames) {
    std::vector<Seen> seen;
    for (int i = 0; i < frames; ++i) {
        tower.world.Frame(kFrame);
        float drawn = 0.0f;
        {
            const World::Drawing drawing(tower.world);
            drawn = tower.Top().Position().y;
        }
        seen.push_back({drawn, tower.Top().Position().y});
    }
    return seen;
}

TEST(DrawnBetweenSteps, BodiesAreDrawnMovingEveryFrameWhileTheGameReadsOnlyTheSteppedState) {
    FallingTower drawn(true);
    FallingTower undrawn(true);
    const std::vector<Seen> seen = RunDrawn(drawn, 240);
    for (int i = 0; i < 240; ++i) undrawn.world.Frame(kFrame);

    // In free fall (the first 0.6 s) the drawn block goes down every frame, and never below
    // where the game last stepped it: it is drawn between its last two steps.
    for (int i = 2; i < 36; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_LT(seen[i].drawn, seen[i - 1].drawn);
        EXPECT_GE(seen[i].drawn, seen[i].stepped);
    }
    // The game's state is as if nothing had been drawn: the same to the last bit, the tower
    // fallen and asleep the same way.
    for (std::size_t b = 0; b < drawn.blocks.size(); ++b) {
        const Vec3 a = drawn.blocks[b]->Position();
        const Vec3 u = undrawn.blocks[b]->Position();
        EXPECT_TRUE(a.x == u.x && a.y == u.y && a.z == u.z) << "block " << b;
        EXPECT_EQ(drawn.blocks[b]->GetComponent<RigidBody>()->IsSleeping(),
                  undrawn.blocks[b]->GetComponent<RigidBody>()->IsSleeping());
    }
    EXPECT_LT(drawn.Top().Position().y, 7.0f) << "the tower came down from 9 onto the ground";
}

TEST(DrawnBetweenSteps, WithoutInterpolationBodiesAreDrawnWhereTheLastStepLeftThem) {
    FallingTower tower(false);
    const std::vector<Seen> seen = RunDrawn(tower, 36);
    int still = 0;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].drawn, seen[i].stepped);
        still += seen[i].drawn == seen[i - 1].drawn ? 1 : 0;
    }
    EXPECT_EQ(still, 17) << "every other frame has no step, and the block stands still in it";
}

/// Eight frames of the falling tower at 60 frames a second, side by side, with and without
/// interpolation. Set SIEGEBALL_SHOTS_DIR to keep the pictures.
class DrawnBetweenStepsPicture : public platform::test::GlTest {};

PixelBuffer FramesSideBySide(bool interpolate, std::vector<PixelBuffer>& frames) {
    FallingTower tower(interpolate);
    World& world = tower.world;
    world.CreateObject("Environment").AddComponent<RenderEnvironment>();
    SceneObject& sun = world.CreateObject("Sun");
    sun.SetLocalRotation(Quat::Euler(40.0f, -30.0f, 0.0f));
    sun.AddComponent<Light>();
    for (SceneObject* block : tower.blocks) block->AddComponent<MeshRenderer>();
    SceneObject& floor = world.CreateObject("Floor");
    floor.SetLocalScale({20, 1, 20});
    floor.AddComponent<MeshRenderer>().SetColor({0.4f, 0.6f, 0.3f, 1});
    SceneObject& eye = world.CreateObject("Camera");
    eye.SetPosition({0.0f, 6.0f, -11.0f});
    eye.AddComponent<Camera>().SetMain(true);
    OffscreenRenderer renderer(world, 160, 320);
    // Into the fall, where a block moves about a tenth of a unit a frame.
    for (int i = 0; i < 28; ++i) world.Frame(kFrame);
    for (int i = 0; i < 8; ++i) {
        world.Frame(kFrame);
        frames.push_back(renderer.Capture());
    }
    PixelBuffer strip(160 * 8, 320);
    for (int f = 0; f < 8; ++f) {
        for (int y = 0; y < 320; ++y) {
            const std::size_t from = static_cast<std::size_t>(y) * 160 * 4;
            const std::size_t to =
                (static_cast<std::size_t>(y) * 160 * 8 + static_cast<std::size_t>(f) * 160) * 4;
            std::memcpy(&strip.rgba[to], &frames[static_cast<std::size_t>(f)].rgba[from], 160 * 4);
        }
    }
    return strip;
}

TEST_F(DrawnBetweenStepsPicture, EveryFrameShowsTheTowerFurtherDownOnlyWithInterpolation) {
    std::vector<PixelBuffer> smooth;
    std::vector<PixelBuffer> stepped;
    const PixelBuffer smoothStrip = FramesSideBySide(true, smooth);
    const PixelBuffer steppedStrip = FramesSideBySide(false, stepped);
    if (const char* dir = std::getenv("SIEGEBALL_SHOTS_DIR")) {
        smoothStrip.SavePng(std::string(dir) + "/falling_tower_interpolated.png");
        steppedStrip.SavePng(std::string(dir) + "/falling_tower_stepped.png");
    }
    int smoothRepeats = 0;
    int steppedRepeats = 0;
    for (std::size_t f = 1; f < 8; ++f) {
        smoothRepeats += smooth[f].rgba == smooth[f - 1].rgba ? 1 : 0;
        steppedRepeats += stepped[f].rgba == stepped[f - 1].rgba ? 1 : 0;
    }
    EXPECT_EQ(smoothRepeats, 0) << "every frame shows the tower somewhere new";
    EXPECT_GE(steppedRepeats, 3) << "without interpolation every other frame repeats the last";
}

}  // namespace
}  // namespace physics_test
