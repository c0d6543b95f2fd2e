#pragma once

#include "platform/base/ref.h"

namespace platform {
class Button;
class CameraStateAnimator;
class UIElement;
class World;
}  // namespace platform

namespace app {

/// What a demo scene is made of, for the code that drives it (a headless run taps the button).
struct DemoScene {
    platform::Ref<platform::Button> button;
    platform::Ref<platform::UIElement> buttonElement;
    platform::Ref<platform::CameraStateAnimator> cameras;
};

/// A small scene that shows what the renderer draws: lit, shadowed boxes, spheres and other
/// shapes on a ground plane under a sky, a line-strip arc, sparks, a title, a radial gauge and
/// a button that blends the camera between two views. What `play` and `screenshot` show until
/// the game's own scene replaces it there.
DemoScene BuildDemoScene(platform::World& world);

}  // namespace app
