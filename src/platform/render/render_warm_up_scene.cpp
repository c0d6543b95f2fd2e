/*
 * Fills a world with a small scene that takes the renderer through its different passes and states
 * in a single frame. `Renderer::WarmUp` draws it straight after building, with no update step
 * between, so everything must be ready to draw when `Build` returns. Helpers create the meshes,
 * particles and UI elements; the environment, sun and main camera are what keep the sky, light and
 * 3D passes from being skipped.
 */
#include "platform/render/render_warm_up_scene.h"

#include "platform/camera/camera.h"
#include "platform/render/debug_lines.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_environment.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/line_strip.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"

namespace platform {
namespace {

void AddMesh(World& world, PrimitiveMesh shape, Vec3 position, Color color) {
    SceneObject& object = world.CreateObject("Warm-up mesh");
    object.SetLocalPosition(position);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(shape);
    renderer.SetColor(color);
}

void AddParticle(World& world, Vec3 position, bool additive) {
    SceneObject& object = world.CreateObject("Warm-up particles");
    object.SetLocalPosition(position);
    auto& emitter = object.AddComponent<ParticleEmitter>();
    emitter.SetAdditive(additive);
    // Emitted by hand, as no time passes in this world before it is drawn.
    emitter.Emit(1);
}

// With anchors and pivot at (0, 0), `corner` is the element's offset from that corner of the
// canvas. The callers space their corners by the 200x100 size, so the elements do not overlap.
UIElement& AddElement(World& world, SceneObject& canvas, Vec2 corner) {
    SceneObject& object = world.CreateObject("Warm-up element", &canvas);
    auto& element = object.AddComponent<UIElement>();
    element.SetAnchors({0, 0}, {0, 0});
    element.SetPivot({0, 0});
    element.SetAnchoredPosition(corner);
    element.SetSizeDelta({200, 100});
    return element;
}

void AddUi(World& world) {
    SceneObject& canvas = world.CreateObject("Warm-up canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<UIElement>();
    // One image has a sprite and the next has none, so both cases are drawn.
    AddElement(world, canvas, {0, 0}).GetObject().AddComponent<Image>().SetSprite({"rounded"});
    AddElement(world, canvas, {200, 0}).GetObject().AddComponent<Image>();
    for (bool bold : {false, true}) {
        auto& text = AddElement(world, canvas, {0, bold ? 200.0f : 100.0f}).GetObject().AddComponent<Text>();
        text.SetText("Siegeball 100%");
        text.SetBold(bold);
    }
}

}  // namespace

void RenderWarmUpScene::Build(World& world) {
    // Without an environment `DrawSky` returns at once and the sky would not be warmed up.
    world.CreateObject("Warm-up environment").AddComponent<RenderEnvironment>();
    SceneObject& sun = world.CreateObject("Warm-up sun");
    sun.SetLocalRotation(Quat::Euler(50.0f, -35.0f, 0.0f));
    sun.AddComponent<Light>().SetShadows(true);
    SceneObject& eye = world.CreateObject("Warm-up camera");
    eye.SetLocalPosition({0, 1, -6});
    // Without a main camera `DrawWorld` draws nothing but the UI.
    eye.AddComponent<Camera>().SetMain(true);

    AddMesh(world, PrimitiveMesh::Box, {-1, 0, 0}, Color::White());
    AddMesh(world, PrimitiveMesh::Plane, {0, -1, 0}, Color::White());
    // The alpha of 0.5 makes this the one see-through mesh of the scene.
    AddMesh(world, PrimitiveMesh::Sphere, {1, 0, 0}, {1, 1, 1, 0.5f});
    SceneObject& strip = world.CreateObject("Warm-up strip");
    auto& line = strip.AddComponent<LineStrip>();
    line.SetPoints({{-1, 1, 0}, {1, 1, 0}});
    auto& debug = world.Service<DebugLines>();
    // The two lines differ in the last flag, and in height so that neither covers the other.
    debug.DrawLine({-1, 0.5f, 0}, {1, 0.5f, 0}, Color::White(), 0.0f, true);
    debug.DrawLine({-1, 0.6f, 0}, {1, 0.6f, 0}, Color::White(), 0.0f, false);
    AddParticle(world, {0, 0, -1}, false);
    AddParticle(world, {0.5f, 0, -1}, true);
    AddUi(world);
}

}  // namespace platform
