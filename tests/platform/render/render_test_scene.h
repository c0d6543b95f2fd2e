#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/base/error.h"
#include "platform/camera/camera.h"
#include "platform/input/window.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/pixel_buffer.h"
#include "platform/render/render_environment.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"

namespace platform::test {

/// Keeps Mesa's libraries loaded for the whole test run. Each test's window loads and unloads
/// them; the leak checker, which runs at exit, cannot name an unloaded library, so the
/// allocations Mesa keeps would not match its suppressions. Loading once is faster, too.
inline void PinGlLibraries() {
    for (const char* library :
         {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libglapi.so.0",
          "libGLdispatch.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(library, RTLD_NOW | RTLD_NODELETE);  // a missing one is simply not pinned
    }
}

/// Whether an OpenGL context can be made here (tried once); `reason` says why not.
inline bool GlAvailable(std::string& reason) {
    static const std::string failure = [] {
        PinGlLibraries();
        try {
            WindowOptions options;
            options.width = 8;
            options.height = 8;
            options.hidden = true;
            options.vsync = false;
            Window::UseOffscreenDriverWithoutDisplay();
            Window probe(options);
            return std::string();
        } catch (const Error& e) {
            return std::string(e.what()).empty() ? std::string("unknown error") : std::string(e.what());
        }
    }();
    reason = failure;
    return failure.empty();
}

/// Tests that draw: skipped, with the reason, where no OpenGL context can be had.
class GlTest : public testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!GlAvailable(reason)) GTEST_SKIP() << "no OpenGL context can be created here: " << reason;
    }
};

/// Sum of the channel differences of two colours.
inline float Difference(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}
inline float Brightness(Color c) {
    return c.r + c.g + c.b;
}

/// A pixel of `image` at the screen point (x, y), origin bottom-left.
inline Color PixelAt(const PixelBuffer& image, Vec3 screen) {
    return image.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

/// A pink box on grey ground under a blue sky, lit from the front left and above so that its
/// front face is lit and its shadow falls on the ground to its right and behind it; the
/// camera looks at it from the front and above.
struct BoxScene {
    static constexpr Color kSkyTop{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr Color kSkyHorizon{0.2f, 0.2f, 1.0f, 1.0f};
    static constexpr Color kGrey{0.7f, 0.7f, 0.7f, 1.0f};
    static constexpr Color kPink{0.8f, 0.55f, 0.55f, 1.0f};

    explicit BoxScene(World& world) {
        SceneObject& environment = world.CreateObject("Environment");
        auto& env = environment.AddComponent<RenderEnvironment>();
        env.SetSkyTop(kSkyTop);
        env.SetSkyHorizon(kSkyHorizon);
        env.SetAmbientSky({0.3f, 0.3f, 0.3f, 1});
        env.SetAmbientGround({0.3f, 0.3f, 0.3f, 1});

        SceneObject& sun = world.CreateObject("Sun");
        // Travelling right, down and away from the camera.
        sun.SetLocalRotation(Quat::LookRotation({0.6f, -0.57f, 0.56f}));
        light = &sun.AddComponent<Light>();
        light->SetColor(Color::White());
        light->SetShadowStrength(1.0f);

        ground = &Shape(world, "Ground", PrimitiveMesh::Plane, {0, 0, 0}, {2, 1, 2});
        box = &Shape(world, "Box", PrimitiveMesh::Box, {0, 0.5f, 0}, {1, 1, 1});
        box->GetComponent<MeshRenderer>()->SetColor(kPink);

        SceneObject& eye = world.CreateObject("Camera");
        eye.SetLocalPosition({0, 3, -6});
        eye.SetLocalRotation(Quat::LookRotation(Vec3{0, 0.3f, 0} - Vec3{0, 3, -6}));
        camera = &eye.AddComponent<Camera>();
    }

    static SceneObject& Shape(World& world, const char* name, PrimitiveMesh mesh, Vec3 position, Vec3 scale) {
        SceneObject& object = world.CreateObject(name);
        object.SetLocalPosition(position);
        object.SetLocalScale(scale);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(mesh);
        renderer.SetColor(kGrey);
        return object;
    }

    Camera* camera = nullptr;
    Light* light = nullptr;
    SceneObject* ground = nullptr;
    SceneObject* box = nullptr;
};

/// A canvas covering the window, for UI elements.
inline SceneObject& MakeCanvas(World& world) {
    SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<UIElement>();
    return root;
}

/// An element of `size` reference pixels with its bottom-left corner at `corner` (reference
/// pixels from the canvas's bottom-left).
inline UIElement& MakeElement(World& world, SceneObject& parent, const char* name, Vec2 corner, Vec2 size) {
    SceneObject& object = world.CreateObject(name, &parent);
    auto& element = object.AddComponent<UIElement>();
    element.SetAnchors({0, 0}, {0, 0});
    element.SetPivot({0, 0});
    element.SetAnchoredPosition(corner);
    element.SetSizeDelta(size);
    return element;
}

}  // namespace platform::test
