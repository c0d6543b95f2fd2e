/*
 * Builds a showcase scene from primitive shapes, a line strip, particles, two camera views and a
 * small canvas. BuildDemoScene lays out the set, then the camera with its views, then the
 * interface, and last a DemoDirector that ties them together. From then on a click switches the
 * camera, a finished blend rewrites the status text, and each update moves the gauge. The helpers
 * create one object each with its transform and components, so the scene itself reads as a list of
 * placements.
 */
#include "app/demo_scene.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/camera/camera.h"
#include "platform/camera/camera_state_animator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_environment.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/line_strip.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"

namespace app {
namespace {

using namespace platform;

/// Turns the gauge, switches the camera on a click and tells the log what happens.
class DemoDirector : public Component {
public:
    // Takes references, so all four components have to exist before the director is added.
    DemoDirector(Image& gaugeImage, Text& statusText, CameraStateAnimator& animator, Button& switchButton)
        : gauge(&gaugeImage), status(&statusText), cameras(&animator), button(&switchButton) {}

    Ref<Image> gauge;
    Ref<Text> status;
    Ref<CameraStateAnimator> cameras;
    Ref<Button> button;

    // The status follows the end of a blend, not the click, so it goes on naming the previous view
    // while the camera is still moving.
    void Awake() override {
        button->Clicked.Subscribe([this] { Switch(); });
        cameras->BlendCompleted.Subscribe([this](const std::string& state) {
            if (Text* label = status.Get()) label->SetText("View: " + state);
        });
    }

    void Update() override {
        // One turn takes four seconds: at 5 s the sum is 1.25, whose remainder 0.25 fills a
        // quarter. At each full turn the gauge drops back to empty.
        if (Image* g = gauge.Get()) g->SetFillAmount(static_cast<float>(std::fmod(Time().time / 4.0, 1.0)));
    }

private:
    void Switch() {
        // Any state other than "overview" leads back to it, so the click toggles between the two.
        // Both names have to match the states added in BuildDemoScene.
        const std::string next = cameras->CurrentState() == "overview" ? "close" : "overview";
        cameras->Play(next);
    }
};

SceneObject& Shape(World& world, const char* name, PrimitiveMesh mesh, Vec3 position, Vec3 scale, Color color,
                   Vec3 euler = {}) {
    SceneObject& object = world.CreateObject(name);
    object.SetLocalPosition(position);
    object.SetLocalRotation(Quat::Euler(euler));
    object.SetLocalScale(scale);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetColor(color);
    return object;
}

// Both anchors are the same point, so the element hangs from one spot of its parent, and position
// is the offset from there.
UIElement& Element(World& world, const char* name, SceneObject& parent, Vec2 anchor, Vec2 position,
                   Vec2 size) {
    SceneObject& object = world.CreateObject(name, &parent);
    auto& element = object.AddComponent<UIElement>();
    element.SetAnchors(anchor, anchor);
    element.SetAnchoredPosition(position);
    element.SetSizeDelta(size);
    return element;
}

// An Element with a Text on the same object; size is the box of the text, fontSize the height of
// its letters.
Text& Label(World& world, const char* name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
            const char* text, float fontSize, Color color, bool bold) {
    UIElement& element = Element(world, name, parent, anchor, position, size);
    auto& label = element.GetObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetBold(bold);
    return label;
}

// Only a pose and a field of view; the view takes effect through the CameraStateAnimator state it
// is added to.
VirtualCamera& View(World& world, const char* name, Vec3 position, Vec3 euler, float fov) {
    SceneObject& object = world.CreateObject(name);
    object.SetLocalPosition(position);
    object.SetLocalRotation(Quat::Euler(euler));
    auto& view = object.AddComponent<VirtualCamera>();
    view.SetFieldOfView(fov);
    return view;
}

void BuildSet(World& world) {
    SceneObject& environment = world.CreateObject("Environment");
    environment.AddComponent<RenderEnvironment>();
    SceneObject& sun = world.CreateObject("Sun");
    sun.SetLocalRotation(Quat::Euler(50.0f, -35.0f, 0.0f));
    sun.AddComponent<Light>();

    Shape(world, "Ground", PrimitiveMesh::Plane, {0, 0, 20}, {8, 1, 8}, {0.42f, 0.62f, 0.32f, 1});
    // A small bastion of blocks on the far side.
    const Color stone{0.78f, 0.72f, 0.62f, 1}, roof{0.72f, 0.25f, 0.20f, 1};
    // Rows of 4, 3 and 2 blocks, each shifted by half a block to sit over the joints below: x runs
    // from -1.5 to 1.5 in the first row and from -1 to 1 in the second.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4 - row; ++column) {
            const float x = -1.5f + column + row * 0.5f;
            Shape(world, "Block", PrimitiveMesh::Box, {x, 0.5f + row, 9.0f}, {0.95f, 0.95f, 0.95f}, stone);
        }
    }
    Shape(world, "Tower", PrimitiveMesh::Cylinder, {3.2f, 1.5f, 10.0f}, {1.2f, 1.5f, 1.2f}, stone);
    Shape(world, "Tower roof", PrimitiveMesh::Cone, {3.2f, 3.6f, 10.0f}, {1.6f, 1.2f, 1.6f}, roof);
    Shape(world, "Ball", PrimitiveMesh::Sphere, {-0.6f, 0.4f, 2.0f}, {0.8f, 0.8f, 0.8f},
          {0.95f, 0.85f, 0.2f, 1});
    Shape(world, "Ball", PrimitiveMesh::Sphere, {1.4f, 0.3f, 4.5f}, {0.6f, 0.6f, 0.6f},
          {0.3f, 0.55f, 0.95f, 1});
    Shape(world, "Warrior", PrimitiveMesh::Capsule, {-2.6f, 0.75f, 6.0f}, {0.5f, 0.75f, 0.5f},
          {0.85f, 0.3f, 0.3f, 1});
    Shape(world, "Crate", PrimitiveMesh::Box, {-3.0f, 0.4f, 3.5f}, {0.8f, 0.8f, 0.8f},
          {0.6f, 0.42f, 0.25f, 1}, {0, 30, 0});
    // The one shape with an alpha below 1.
    Shape(world, "Glass", PrimitiveMesh::Box, {2.6f, 0.6f, 6.5f}, {0.5f, 1.2f, 1.4f},
          {0.6f, 0.85f, 1.0f, 0.45f});

    // The arc a throw would take, from the ball towards the bastion.
    SceneObject& arc = world.CreateObject("Throw arc");
    auto& line = arc.AddComponent<LineStrip>();
    std::vector<Vec3> points;
    // The bound is inclusive: 33 points make 32 segments, and t reaches exactly 1.
    for (int i = 0; i <= 32; ++i) {
        const float t = static_cast<float>(i) / 32.0f;
        // The term t(1 - t) makes the hump and 1.5t lifts the far end. The arc starts at the first
        // ball, (-0.6, 0.4, 2), passes (0, 2.4, 5.25) halfway and ends at (0.6, 1.9, 8.5). Moving
        // that ball means changing the constants here too.
        points.push_back({-0.6f + 1.2f * t, 0.4f + 5.0f * t * (1.0f - t) + 1.5f * t, 2.0f + 6.5f * t});
    }
    line.SetPoints(points);
    line.SetWidth(0.06f);
    line.SetColor({1.0f, 0.95f, 0.5f, 0.9f});

    SceneObject& sparks = world.CreateObject("Sparks");
    // Straight above the end of the arc, 1.5 higher.
    sparks.SetLocalPosition({0.6f, 3.4f, 8.5f});
    auto& emitter = sparks.AddComponent<ParticleEmitter>();
    emitter.SetLooping(true);
    // With lifetimes of 0.6 to 1.2 s this rate keeps roughly 36 to 72 sparks alive at once.
    emitter.SetRateOverTime(60.0f);
    emitter.SetStartLifetime({0.6f, 1.2f});
    emitter.SetStartSpeed({1.0f, 2.5f});
    emitter.SetStartSize({0.12f, 0.25f});
    emitter.SetConeAngle(40.0f);
    emitter.SetGravityModifier(0.4f);
    emitter.SetStartColor({1.0f, 0.8f, 0.3f, 1.0f});
    // Alpha runs down to 0, so that sparks fade out instead of vanishing at full strength.
    emitter.SetEndColor({1.0f, 0.3f, 0.1f, 0.0f});
    emitter.SetAdditive(true);
    // A fixed seed keeps the sparks' random choices the same from run to run.
    emitter.SetSeed(7);
}

}  // namespace

DemoScene BuildDemoScene(World& world) {
    DemoScene scene;
    BuildSet(world);

    SceneObject& eye = world.CreateObject("Main Camera");
    auto& camera = eye.AddComponent<Camera>();
    camera.SetMain(true);
    auto& cameras = eye.AddComponent<CameraStateAnimator>();
    // The state names are what DemoDirector compares and plays, and what the status text shows
    // after a blend.
    cameras.AddState("overview", View(world, "Overview view", {0, 7.0f, -6.0f}, {24, 0, 0}, 55.0f));
    cameras.AddState("close", View(world, "Close view", {-4.5f, 2.2f, 3.0f}, {8, 50, 0}, 45.0f));
    // One default covers both directions, so a switch takes the same 1.5 s either way.
    cameras.SetDefaultBlend({"*", "*", 1.5f, Easing::EaseInOut});
    cameras.SetInitialState("overview");
    cameras.Play("overview");
    scene.cameras.Reset(&cameras);

    SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    // The root carries a UIElement of its own, as the parent of the elements anchored below.
    root.AddComponent<UIElement>();
    Label(world, "Title", root, {0.5f, 1.0f}, {0, -130}, {1000, 160}, "Siegeball", 120.0f, Color::White(),
          true);
    // The text is written out to match the initial state, since the director changes it only after
    // a blend has completed.
    Text& status = Label(world, "Status", root, {0.5f, 1.0f}, {0, -250}, {1000, 80}, "View: overview", 48.0f,
                         {1, 1, 1, 0.85f}, false);

    UIElement& gaugeBack = Element(world, "Gauge back", root, {0.0f, 1.0f}, {120, -420}, {150, 150});
    auto& back = gaugeBack.GetObject().AddComponent<Image>();
    back.SetSprite({"ring"});
    back.SetColor({0, 0, 0, 0.35f});
    // A child of the dark ring, centred and of the same size, so the coloured fill runs exactly
    // over it. Its fill amount is left to the director.
    UIElement& gaugeFront = Element(world, "Gauge", gaugeBack.GetObject(), {0.5f, 0.5f}, {0, 0}, {150, 150});
    auto& gauge = gaugeFront.GetObject().AddComponent<Image>();
    gauge.SetSprite({"ring"});
    gauge.SetColor({1.0f, 0.8f, 0.2f, 1});
    gauge.SetFillMethod(Image::FillMethod::Radial);

    // The picture and the Button share this object, and the caption is a child of it. The element
    // is also handed back in DemoScene, for a caller that needs the button's place as well as the
    // button.
    UIElement& panel = Element(world, "Button", root, {0.5f, 0.0f}, {0, 200}, {620, 160});
    auto& face = panel.GetObject().AddComponent<Image>();
    face.SetSprite({"rounded"});
    face.SetColor({0.16f, 0.36f, 0.75f, 1});
    auto& button = panel.GetObject().AddComponent<Button>();
    Label(world, "Label", panel.GetObject(), {0.5f, 0.5f}, {0, 0}, {600, 150}, "Switch camera", 64.0f,
          Color::White(), true);
    scene.button.Reset(&button);
    scene.buttonElement.Reset(&panel);

    SceneObject& directorObject = world.CreateObject("Demo director");
    // Comes last because it is given the gauge, status, cameras and button made above.
    directorObject.AddComponent<DemoDirector>(gauge, status, cameras, button);
    return scene;
}

}  // namespace app
