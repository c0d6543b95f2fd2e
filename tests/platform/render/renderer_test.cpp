/*
 * Draws small scenes into an offscreen image and checks both the pixels and the renderer's
 * counters. A typical test fills a World with the shared box scene or a UI canvas, creates an
 * OffscreenRenderer and captures a picture after each change. Sample points come from projecting
 * world positions through the camera or from an element's screen rectangle, so they follow the
 * layout. Stats describes the frame drawn last and has to be read before the next capture. The
 * fixtures skip the tests where no OpenGL context can be made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/base/log.h"
#include "platform/camera/screen.h"
#include "platform/input/window.h"
#include "platform/render/debug_lines.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/shader_program.h"
#include "platform/render/shader_sources.h"
#include "platform/ui/line_strip.h"
#include "render_test_scene.h"

namespace platform {
namespace {

using test::BoxScene;
using test::Brightness;
using test::Difference;
using test::PixelAt;

// The skip happens in the base class's SetUp, so a SetUp added here has to call it, or the tests
// would go on without a context.
class RendererTest : public test::GlTest {};
class ShaderProgramTest : public test::GlTest {};

// A quarter of the reference size each way: the label at (80, 80) sized 600×200 covers window
// pixels 20 to 170 across and 20 to 70 up.
constexpr int kWidth = 270;
constexpr int kHeight = 480;

TEST_F(RendererTest, DrawsSkyLitBoxShadowAndText) {
    World world;
    BoxScene scene(world);
    SceneObject& canvas = test::MakeCanvas(world);
    // Reference pixels are 4× window pixels at 270×480 (1080×1920 reference).
    UIElement& labelElement = test::MakeElement(world, canvas, "Label", {80, 80}, {600, 200});
    auto& label = labelElement.GetObject().AddComponent<Text>();
    label.SetText("SCORE 42");
    label.SetFontSize(120);
    label.SetColor(Color::Black());
    label.SetBold(true);

    OffscreenRenderer renderer(world, kWidth, kHeight);
    const PixelBuffer image = renderer.Capture();
    // The same scene without the label. Comparing the two pictures isolates the text's pixels from
    // whatever the 3D scene draws beneath them.
    labelElement.GetObject().SetActive(false);
    const PixelBuffer withoutLabel = renderer.Capture();

    // Sky: between the horizon's and the top's blue near the top edge.
    const Color sky = image.At(kWidth / 2, kHeight - 3);
    EXPECT_LT(sky.r, 0.22f);
    EXPECT_LT(sky.g, 0.22f);
    EXPECT_GT(sky.b, 0.97f);

    // The lit face of the (pink) box is brighter than the ground in its shadow, which gets only
    // ambient light and is darker than open ground.
    const Camera& camera = *scene.camera;
    const Color boxFace = PixelAt(image, camera.WorldToScreenPoint({0, 0.5f, -0.5f}));
    const Color shadow = PixelAt(image, camera.WorldToScreenPoint({1.2f, 0, 0.6f}));
    const Color openGround = PixelAt(image, camera.WorldToScreenPoint({-1.5f, 0, 0}));
    EXPECT_GT(boxFace.r, boxFace.g + 0.1f);
    // Brightness adds up the three channels. Ground in shadow has about 3 × 0.7 × 0.3 = 0.63, so
    // the face has to reach roughly 1.23.
    EXPECT_GT(Brightness(boxFace), Brightness(shadow) + 0.6f)
        << Brightness(boxFace) << " " << Brightness(shadow);
    EXPECT_GT(Brightness(openGround), Brightness(shadow) + 0.3f);
    EXPECT_NEAR(shadow.r, 0.7f * 0.3f, 0.05f);  // only ambient light reaches it

    // The label darkens pixels inside its rect and nowhere else.
    const Rect rect = labelElement.ScreenRect();
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (Difference(image.At(x, y), withoutLabel.At(x, y)) < 0.1f) continue;
            // Tests the pixel's centre: column 20 has its centre at 20.5, inside a rectangle that
            // starts at 20.
            const bool inside = rect.Contains({x + 0.5f, y + 0.5f});
            (inside ? changedInside : changedOutside)++;
        }
    }
    EXPECT_GT(changedInside, 200);
    EXPECT_EQ(changedOutside, 0);
}

TEST_F(RendererTest, CullsObjectsOutsideTheViewButKeepsTheirShadows) {
    World world;
    BoxScene scene(world);
    OffscreenRenderer renderer(world, kWidth, kHeight);
    renderer.Capture();
    // Copied, because the next capture replaces the renderer's counters. The two drawn objects are
    // the ground and the box.
    const RenderStats before = renderer.GetRenderer().Stats();
    EXPECT_EQ(before.drawnObjects, 2);
    EXPECT_EQ(before.culledObjects, 0);

    // Behind the camera (it stands at z = -6 looking along +z).
    BoxScene::Shape(world, "Behind", PrimitiveMesh::Sphere, {0, 3, -12}, {1, 1, 1});
    const PixelBuffer image = renderer.Capture();
    const RenderStats after = renderer.GetRenderer().Stats();
    // The sphere is still counted as a mesh object, and the three split into two drawn and one
    // culled.
    EXPECT_EQ(after.meshObjects, 3);
    EXPECT_EQ(after.drawnObjects, 2);
    EXPECT_EQ(after.culledObjects, 1);
    // Both shapes share a batch each: the sky, the plane, the box, plus the shadow map draws.
    EXPECT_LE(after.drawCalls, 6);
}

// The shadow map is drawn again only when a caster or the light's box changed; a kept map gives
// the same picture, and a moved caster's shadow moves with it.
TEST_F(RendererTest, ShadowMapIsKeptUntilACasterOrTheLightChanges) {
    World world;
    BoxScene scene(world);
    OffscreenRenderer renderer(world, kWidth, kHeight);
    const Renderer& drawer = renderer.GetRenderer();
    // No shadow map exists before the first capture, so this one has to draw it.
    const PixelBuffer first = renderer.Capture();
    EXPECT_TRUE(drawer.Stats().shadowMapDrawn);

    const PixelBuffer kept = renderer.Capture();
    EXPECT_FALSE(drawer.Stats().shadowMapDrawn);
    // Casters are counted even when the kept map is used and nothing is drawn into it.
    EXPECT_EQ(drawer.Stats().shadowCasters, 2);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            differing += Difference(first.At(x, y), kept.At(x, y)) > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);

    const Camera& camera = *scene.camera;
    // From here the line back towards the light climbs to height 0.67 where it meets the box's
    // right side at x = 0.5, so the box blocks it. With the box moved to x = -1.2 that side is at
    // -0.7, where the line is already 1.8 high and passes over the top.
    const Vec3 inShadow{1.2f, 0, 0.6f};
    // About 0.63 is expected in shadow, and 0.8 leaves a little room. In the open the same point
    // has to exceed 1.2.
    EXPECT_LT(Brightness(PixelAt(kept, camera.WorldToScreenPoint(inShadow))), 0.8f);
    scene.box->SetLocalPosition({-1.2f, 0.5f, 0});
    const PixelBuffer moved = renderer.Capture();
    EXPECT_TRUE(drawer.Stats().shadowMapDrawn);
    EXPECT_GT(Brightness(PixelAt(moved, camera.WorldToScreenPoint(inShadow))), 1.2f);

    // Nothing has changed since the last capture, so the new map is kept in its turn. This shows
    // that the redraw after the sun turns comes from the light alone.
    renderer.Capture();
    EXPECT_FALSE(drawer.Stats().shadowMapDrawn);
    scene.light->GetObject().SetLocalRotation(Quat::LookRotation({-0.6f, -0.57f, 0.56f}));
    renderer.Capture();
    EXPECT_TRUE(drawer.Stats().shadowMapDrawn);

    // A map left while shadows were off is drawn again when they come back.
    scene.light->SetShadows(false);
    renderer.Capture();
    EXPECT_FALSE(drawer.Stats().shadowMapDrawn);
    scene.light->SetShadows(true);
    renderer.Capture();
    EXPECT_TRUE(drawer.Stats().shadowMapDrawn);
}

// Counts pixels with the slightest difference in red, green or blue; alpha is not compared. Both
// pictures must have the same size, since the loops take theirs from the first.
int DifferingPixels(const PixelBuffer& a, const PixelBuffer& b) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) differing += Difference(a.At(x, y), b.At(x, y)) > 0.0f ? 1 : 0;
    }
    return differing;
}

// A renderer that keeps its shadow map across frames draws only the tiles that went stale and
// that something on screen looks its shadow up in: whatever happens to the scene between two
// frames, its picture is the one a renderer drawing the whole map gives, pixel for pixel.
TEST_F(RendererTest, ShadowMapDrawnAgainInPartsGivesThePictureOfAWholeMap) {
    World world;
    BoxScene scene(world);
    // Shared by the steps below: one step sets the pointer and later ones use it. The lambdas
    // capture it by reference, so they read it when they run and not while the list is built, when
    // it is still null.
    SceneObject* ball = nullptr;
    SceneObject& holder = world.CreateObject("Holder");
    holder.SetLocalPosition({-1.0f, 0.0f, 0.5f});
    SceneObject* board = nullptr;
    // None means that the kept map must serve unchanged, Part that some of it, but less than the
    // step's limit, is drawn again.
    enum class Redraw { None, Part };
    struct Step {
        const char* name;
        std::function<void()> change;
        Redraw redraw;
        float mostOfMap = 0.1f;  // the share of the map a part may cover
    };
    // The steps run in order on one scene, each starting from what the last one left, so adding,
    // removing or moving a step can break those after it.
    const std::vector<Step> steps = {
        {"nothing changes", [] {}, Redraw::None},
        {"the box moves a little",
         [&] {
             scene.box->SetLocalPosition({0.3f, 0.5f, 0.1f});
         },
         Redraw::Part},
        {"only the box's colour changes",
         [&] { scene.box->GetComponent<MeshRenderer>()->SetColor(Color::White()); }, Redraw::None},
        {"a ball appears",
         [&] {
             ball = &BoxScene::Shape(world, "Ball", PrimitiveMesh::Sphere, {-0.6f, 0.8f, -0.4f},
                                     {0.5f, 0.5f, 0.5f});
         },
         Redraw::Part},
        {"the ball is put under a holder elsewhere", [&] { ball->SetParent(&holder, false); }, Redraw::Part},
        {"the holder turns and moves it",
         [&] {
             // Only the parent is moved. The ball's own local position stays the same, yet its
             // shadow has to follow, so the change must be noticed in world space.
             holder.SetPositionAndRotation({-0.8f, 0.2f, 0.3f}, Quat::LookRotation({0.3f, 0.0f, 1.0f}));
         },
         Redraw::Part},
        {"the ball is destroyed", [&] { world.Destroy(*ball); }, Redraw::Part},
        {"the box turns see-through",
         [&] {
             // Unlike the earlier change to white, this colour is expected to cause a redraw: with
             // alpha 0.5 the box becomes see-through, and its part of the map goes stale.
             scene.box->GetComponent<MeshRenderer>()->SetColor({1, 1, 1, 0.5f});
         },
         Redraw::Part},
        {"the box is solid again and the ground grows",
         [&] {
             // Two changes in one frame. The ground grows from 20 to 25 units a side, so more of
             // the map is looked up and the limit is raised to a quarter.
             scene.box->GetComponent<MeshRenderer>()->SetColor(BoxScene::kPink);
             scene.ground->SetLocalScale({2.5f, 1, 2.5f});
         },
         Redraw::Part, 0.25f},
        {"a board that casts no shadow appears behind the ground",
         [&] {
             // At z = 30 the board lies beyond the ground, which ends at 12.5. It casts nothing
             // itself, but shadows can now fall on it, so tiles that nothing looked up before are
             // needed. Taking it away later leaves no tile to draw.
             board = &BoxScene::Shape(world, "Board", PrimitiveMesh::Box, {0, 0.02f, 30}, {3, 0.04f, 3});
             board->GetComponent<MeshRenderer>()->SetCastShadows(false);
         },
         Redraw::Part},
        {"a ball lands on the board",
         [&] {
             ball = &BoxScene::Shape(world, "Ball", PrimitiveMesh::Sphere, {0, 0.5f, 29.5f}, {1, 1, 1});
         },
         Redraw::Part},
        {"the board goes", [&] { world.Destroy(*board); }, Redraw::None},
        {"the camera moves",
         [&] {
             // No caster changes, but a new view can look shadows up in other tiles, so moving the
             // camera is enough to call for a redraw.
             scene.camera->GetObject().SetLocalPosition({0.5f, 3.2f, -6.0f});
         },
         Redraw::Part, 0.25f},
        {"the sun turns",
         [&] {
             scene.light->GetObject().SetLocalRotation(Quat::LookRotation({-0.6f, -0.57f, 0.56f}));
         },
         Redraw::Part, 0.25f},
        {"the box moves back",
         [&] {
             scene.box->SetLocalPosition({0, 0.5f, 0});
         },
         Redraw::Part},
    };
    OffscreenRenderer renderer(world, kWidth, kHeight);
    const Renderer& drawer = renderer.GetRenderer();
    // Gives the renderer a map to keep. Without this capture the first step, where nothing
    // changes, would still have to draw one.
    renderer.Capture();
    // The side length is widened to long before it is squared, so the multiplication is done in
    // long.
    const long wholeMap =
        static_cast<long>(RendererSettings{}.shadowMapSize) * RendererSettings{}.shadowMapSize;
    // Only the tiles under the ground and the box: nothing else looks a shadow up.
    EXPECT_GT(drawer.Stats().shadowTexelsDrawn, 0);
    EXPECT_LT(drawer.Stats().shadowTexelsDrawn, wholeMap / 10);
    // Used for the reference pictures only: with this set, a renderer draws the full map however
    // little has changed.
    RendererSettings whole;
    whole.redrawWholeShadowMap = true;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        world.Frame(0.02f);  // the renderer draws in its render step; destroyed objects go after it
        // Fetches the picture that Frame has just drawn. Capturing here would draw another frame,
        // and the counters would then describe that one, with nothing left to redraw.
        const PixelBuffer kept = renderer.ReadLastFrame();
        const RenderStats stats = drawer.Stats();
        EXPECT_EQ(stats.shadowMapDrawn, step.redraw != Redraw::None);
        if (step.redraw == Redraw::Part) {
            EXPECT_GT(stats.shadowTexelsDrawn, 0);
            EXPECT_LT(static_cast<float>(stats.shadowTexelsDrawn),
                      step.mostOfMap * static_cast<float>(wholeMap));
        }
        // Created anew for each step, so it has no older map to reuse, and after the frame, so the
        // picture being tested was drawn without it. It is gone again before the next step.
        OffscreenRenderer reference(world, kWidth, kHeight, whole);
        EXPECT_EQ(DifferingPixels(kept, reference.Capture()), 0);
        // Confirms that the reference really drew the full map; otherwise equal pictures would
        // prove little.
        EXPECT_EQ(reference.GetRenderer().Stats().shadowTexelsDrawn, wholeMap);
    }
}

// The warm-up draws one of every kind of thing (so that the driver has built its code for each
// before the game's first frames) and leaves nothing behind: the next frame is the same picture
// as without it, its shadow map drawn again for its own casters.
TEST_F(RendererTest, WarmUpDrawsEveryKindOnceAndLeavesTheNextFrameAsItWas) {
    World world;
    BoxScene scene(world);
    OffscreenRenderer renderer(world, kWidth, kHeight);
    const PixelBuffer before = renderer.Capture();
    // Compared again after the warm-up, to show that its sample objects did not stay in the world.
    const std::size_t objects = world.FindObjectsOfType<MeshRenderer>().size();

    Renderer& drawer = renderer.GetRenderer();
    drawer.WarmUp();
    // A copy, because the capture below overwrites the counters of the warm-up frame.
    const RenderStats warm = drawer.Stats();
    EXPECT_TRUE(warm.shadowMapDrawn);
    EXPECT_EQ(warm.drawnObjects, 3);  // a box and a plane, a see-through sphere
    EXPECT_EQ(warm.particles, 2);     // blended and additive
    EXPECT_EQ(warm.lineSegments, 3);  // a strip, a debug line with and one without depth test
    EXPECT_GT(warm.glyphs, 0);
    EXPECT_GT(warm.uiTriangles, warm.glyphs * 2);  // and the images

    // The warm-up has drawn its own things into the shadow map, so the scene's casters have to be
    // drawn again even though they never moved.
    const PixelBuffer after = renderer.Capture();
    EXPECT_TRUE(drawer.Stats().shadowMapDrawn);
    EXPECT_EQ(drawer.Stats().drawnObjects, 2);
    EXPECT_EQ(world.FindObjectsOfType<MeshRenderer>().size(), objects);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            differing += Difference(before.At(x, y), after.At(x, y)) > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(RendererTest, DrawsManyObjectsOfOneShapeInOneDraw) {
    World world;
    BoxScene scene(world);
    // Shadow map draws would add to the draw calls counted below.
    scene.light->SetShadows(false);
    for (int i = 0; i < 50; ++i) {
        // Fifty small boxes side by side from x = -1 to 0.96. With the scene's ground and box that
        // makes 52 objects.
        BoxScene::Shape(world, "Row", PrimitiveMesh::Box, {-1.0f + i * 0.04f, 0.05f, -1.5f},
                        {0.02f, 0.02f, 0.02f});
    }
    OffscreenRenderer renderer(world, kWidth, kHeight);
    renderer.Capture();
    const RenderStats& stats = renderer.GetRenderer().Stats();
    EXPECT_EQ(stats.drawnObjects, 52);
    // The scene's pink box shares one draw with the fifty grey ones, so neither colour nor size
    // splits a batch.
    EXPECT_EQ(stats.drawCalls, 3);  // sky, planes, boxes
}

TEST_F(RendererTest, SeeThroughObjectsBlendWithWhatIsBehind) {
    World world;
    BoxScene scene(world);
    OffscreenRenderer renderer(world, kWidth, kHeight);
    const Vec3 at = scene.camera->WorldToScreenPoint({0, 0.5f, -0.5f});
    const Color plain = PixelAt(renderer.Capture(), at);
    // Stands between the camera at z = -6 and the box's front face at z = -0.5, and covers the
    // sampled point.
    SceneObject& pane = BoxScene::Shape(world, "Pane", PrimitiveMesh::Box, {0, 0.5f, -1.5f}, {2, 2, 0.1f});
    pane.GetComponent<MeshRenderer>()->SetColor({1, 0, 0, 0.5f});
    const Color through = PixelAt(renderer.Capture(), at);
    // Red over the pink face: half of the box's green still shows through.
    EXPECT_GT(through.r - through.g, plain.r - plain.g + 0.1f);
    // The pane has no green of its own, so at alpha 0.5 exactly half of the face's green should be
    // left.
    EXPECT_NEAR(through.g, plain.g * 0.5f, 0.03f);
}

TEST_F(RendererTest, DebugLinesWithoutDepthTestShowThroughTheBox) {
    World world;
    BoxScene scene(world);
    OffscreenRenderer renderer(world, kWidth, kHeight);
    // A red line behind the box, across the screen.
    const Vec3 a{-3, 0.5f, 2}, b{3, 0.5f, 2};
    // The view from height 3 down to this point is at height 0.97 where it passes the box's rear
    // edge, just under the top at 1. Raising the line or the camera a little would bring the point
    // into the open.
    const Vec3 behindBox = scene.camera->WorldToScreenPoint({0, 0.5f, 2});
    const Vec3 inTheOpen = scene.camera->WorldToScreenPoint({-2.5f, 0.5f, 2});
    // Searches a 3×3 block, because the line is thin and rounding the projected point may land one
    // pixel beside it. The limits ask for nearly pure red, which the pink box does not reach.
    auto redNear = [&](const PixelBuffer& image, Vec3 p) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Color c = image.At(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
                if (c.r > 0.9f && c.g < 0.2f) return true;
            }
        }
        return false;
    };
    DebugLines& lines = world.Service<DebugLines>();
    lines.DrawLine(a, b, {1, 0, 0, 1}, 0.0f, true);
    const PixelBuffer depthTested = renderer.Capture();
    EXPECT_TRUE(redNear(depthTested, inTheOpen));
    EXPECT_FALSE(redNear(depthTested, behindBox));
    // Removes the depth-tested line, so that red in the next picture can only come from the one
    // drawn without the test.
    lines.Clear();
    lines.DrawLine(a, b, {1, 0, 0, 1}, 0.0f, false);
    EXPECT_TRUE(redNear(renderer.Capture(), behindBox));
}

TEST_F(RendererTest, DrawsLineStripsAndParticles) {
    World world;
    BoxScene scene(world);
    OffscreenRenderer renderer(world, kWidth, kHeight);
    const Vec3 lineMiddle = scene.camera->WorldToScreenPoint({-1.5f, 1.5f, 0});
    const Vec3 puff = scene.camera->WorldToScreenPoint({1.5f, 1.5f, 0});
    // The scene before anything is added, to compare the puff's pixel with.
    const PixelBuffer empty = renderer.Capture();

    SceneObject& arc = world.CreateObject("Arc");
    auto& strip = arc.AddComponent<LineStrip>();
    // Three points make the two segments counted at the end.
    strip.SetPoints({{-2.5f, 1.5f, 0}, {-1.5f, 1.5f, 0}, {-0.5f, 1.5f, 0}});
    strip.SetWidth(0.2f);
    strip.SetColor({1, 1, 0, 1});
    SceneObject& sparks = world.CreateObject("Sparks");
    sparks.SetLocalPosition({1.5f, 1.5f, 0});
    auto& emitter = sparks.AddComponent<ParticleEmitter>();
    // Without speed the particles stay at the emitter's position, which is where the picture is
    // sampled.
    emitter.SetStartSpeed({0, 0});
    emitter.SetStartSize({0.6f, 0.6f});
    emitter.SetStartColor({1, 0, 1, 1});
    // Spawns the five directly, so no frame has to pass before the capture.
    emitter.Emit(5);
    const PixelBuffer drawn = renderer.Capture();

    const Color line = PixelAt(drawn, lineMiddle);
    EXPECT_GT(line.r, 0.9f);
    EXPECT_GT(line.g, 0.9f);
    EXPECT_LT(line.b, 0.2f);
    EXPECT_GT(Difference(PixelAt(drawn, puff), PixelAt(empty, puff)), 0.3f);
    EXPECT_GT(PixelAt(drawn, puff).r, PixelAt(drawn, puff).g + 0.2f);
    EXPECT_EQ(renderer.GetRenderer().Stats().particles, 5);
    EXPECT_EQ(renderer.GetRenderer().Stats().lineSegments, 2);
}

struct FillCase {
    Image::FillMethod method;
    float amount;
    // The image is 400 reference pixels wide, or 100 in the window, so offsets up to 50 stay
    // inside it.
    Vec2 filled;  // offsets from the image's centre, in window pixels
    Vec2 empty;
};

TEST_F(RendererTest, ImageFillShowsOnlyTheFilledPart) {
    // Horizontal fills from the left and vertical from the bottom: 0.3 covers the lowest 30 of 100
    // pixels, up to 20 below the centre. Radial runs clockwise from the top: 0.8 ends at 288°, so
    // (-20, -20) at 225° is filled and (-5, 30) at about 350° is not.
    const FillCase cases[] = {
        {Image::FillMethod::Horizontal, 0.5f, {-20, 0}, {20, 0}},
        {Image::FillMethod::Vertical, 0.3f, {0, -30}, {0, 10}},
        {Image::FillMethod::Radial, 0.25f, {20, 20}, {-20, 20}},
        {Image::FillMethod::Radial, 0.5f, {20, -20}, {-20, -20}},
        {Image::FillMethod::Radial, 0.8f, {-20, -20}, {-5, 30}},
    };
    World world;  // no camera: the UI over a black screen
    SceneObject& canvas = test::MakeCanvas(world);
    UIElement& element = test::MakeElement(world, canvas, "Gauge", {340, 760}, {400, 400});
    auto& image = element.GetObject().AddComponent<Image>();
    image.SetColor({0, 1, 0, 1});
    OffscreenRenderer renderer(world, kWidth, kHeight);
    const Vec2 centre = element.ScreenRect().Center();
    for (const FillCase& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillAmount(c.amount);
        const PixelBuffer shot = renderer.Capture();
        const Vec2 f = centre + c.filled, e = centre + c.empty;
        EXPECT_GT(shot.At(static_cast<int>(f.x), static_cast<int>(f.y)).g, 0.9f)
            << static_cast<int>(c.method) << c.amount;
        EXPECT_LT(shot.At(static_cast<int>(e.x), static_cast<int>(e.y)).g, 0.1f)
            << static_cast<int>(c.method) << c.amount;
    }
}

TEST_F(RendererTest, SpritesShowTheirPictureTheRightWayUp) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "siegeball_sprite_test";
    std::filesystem::create_directories(root / "ui");
    PixelBuffer picture(2, 2);
    // Rows from the top: red, green / blue, white.
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Written in file order, top row first, while At counts from the bottom; the corner checks
    // below depend on that difference.
    picture.rgba.assign(std::begin(pixels), std::end(pixels));
    picture.SavePng((root / "ui" / "quads.png").string());

    World world;
    SceneObject& canvas = test::MakeCanvas(world);
    UIElement& element = test::MakeElement(world, canvas, "Picture", {140, 560}, {800, 800});
    element.GetObject().AddComponent<Image>().SetSprite({"ui/quads.png"});
    // 25 window pixels wide in the bottom-left corner, so (5, 5) lies inside it.
    UIElement& missing = test::MakeElement(world, canvas, "Missing", {0, 0}, {100, 100});
    missing.GetObject().AddComponent<Image>().SetSprite({"ui/none.png"});
    RendererSettings settings;
    settings.contentRoot = root.string();
    OffscreenRenderer renderer(world, kWidth, kHeight, settings);
    // Has to exist before the first capture, since that is when the missing picture is looked for
    // and reported.
    LogCapture log;
    const PixelBuffer shot = renderer.Capture();
    const Rect r = element.ScreenRect();
    // Takes fractions of the element's rectangle, with y running upwards. Values of 0.1 and 0.9
    // stay near the corners, away from the middle where the four colours meet.
    auto at = [&](float fx, float fy) {
        return shot.At(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
    };
    EXPECT_GT(at(0.1f, 0.9f).r, 0.9f);  // top-left red
    EXPECT_GT(at(0.9f, 0.9f).g, 0.9f);  // top-right green
    EXPECT_GT(at(0.1f, 0.1f).b, 0.9f);  // bottom-left blue
    EXPECT_GT(Brightness(at(0.9f, 0.1f)), 2.8f);
    EXPECT_LT(at(0.1f, 0.9f).g, 0.1f);
    // A missing picture is reported once and drawn as a plain square.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ui/none.png"));
    EXPECT_GT(Brightness(shot.At(5, 5)), 2.8f);
    // A second frame needs the same missing picture again, yet the warning count has to stay at
    // one.
    renderer.Capture();
    EXPECT_EQ(log.Count(LogLevel::Warning, "ui/none.png"), 1);
    std::filesystem::remove_all(root);
}

TEST_F(RendererTest, RenderToPngWritesAPictureOfTheAskedSize) {
    World world;
    BoxScene scene(world);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "siegeball_render_to_png.png";
    RenderToPng(world, 120, 200, file.string());
    const PixelBuffer read = PixelBuffer::LoadImage(file.string());
    EXPECT_EQ(read.width, 120);
    EXPECT_EQ(read.height, 200);
    // Three rows below the top edge, so this also shows that the file was not written upside down.
    EXPECT_GT(read.At(60, 197).b, 0.97f);  // sky at the top
    std::filesystem::remove(file);
    // The world's screen is back at its own size.
    EXPECT_EQ(world.Service<Screen>().Width(), Screen::kDefaultWidth);
    // A file that cannot be written has to end in an exception, not in a picture that is silently
    // absent.
    EXPECT_THROW(RenderToPng(world, 16, 16, "/nonexistent/folder/x.png"), ApplicationError);
}

TEST_F(RendererTest, EveryShaderAlsoBuildsAndDrawsAsOpenGlEs3) {
    WindowOptions options;
    options.hidden = true;
    options.width = 32;
    options.height = 32;
    options.openGlEs = true;
    // Declared outside the try block so that the window, and the context it owns, lives on while
    // the shaders are built.
    std::unique_ptr<Window> es;
    try {
        es = std::make_unique<Window>(options);
    } catch (const ApplicationError& e) {
        // The fixture has only checked for a desktop context, so ES may still be unavailable, and
        // that skips the test too.
        GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << e.what();
    }
    ASSERT_EQ(es->Dialect(), GlslDialect::Es300);
    // Building them one at a time puts the shader's name in a failure, before the whole renderer
    // is tried.
    for (const ShaderSource* source : ShaderSources::All()) {
        EXPECT_NO_THROW(ShaderProgram(source->name, source->vertex, source->fragment, GlslDialect::Es300))
            << source->name;
    }
    World world;
    BoxScene scene(world);
    RendererSettings settings;
    // Makes the renderer use the same dialect as the ES window.
    settings.dialect = GlslDialect::Es300;
    OffscreenRenderer renderer(world, kWidth, kHeight, settings);
    const PixelBuffer image = renderer.Capture();
    EXPECT_GT(image.At(kWidth / 2, kHeight - 3).b, 0.97f);
    const Color boxFace = PixelAt(image, scene.camera->WorldToScreenPoint({0, 0.5f, -0.5f}));
    const Color shadow = PixelAt(image, scene.camera->WorldToScreenPoint({1.2f, 0, 0.6f}));
    EXPECT_GT(boxFace.r, boxFace.g + 0.1f);
    EXPECT_GT(Brightness(boxFace), Brightness(shadow) + 0.6f);
}

TEST_F(ShaderProgramTest, ReportsCompileErrorsWithTheShadersName) {
    World world;
    // Draws nothing; it is here because compiling a shader needs a current OpenGL context.
    OffscreenRenderer context(world, 8, 8);
    try {
        // The vertex shader is valid and the fragment shader uses an undeclared name, so the
        // message has to blame the fragment stage.
        ShaderProgram broken("broken test", "void main() { gl_Position = vec4(0.0); }",
                             "void main() { nope; }");
        FAIL() << "no error";
    } catch (const ApplicationError& e) {
        EXPECT_NE(std::string(e.what()).find("broken test"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("fragment"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace platform
