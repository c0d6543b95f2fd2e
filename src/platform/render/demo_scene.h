#pragma once

#include "platform/base/ref.h"

namespace platform {

class Button;
class CameraStateAnimator;
class UIElement;
class World;

/// What a demo scene is made of, for the code that drives it (a headless run taps the button).
struct DemoScene {
    Ref<Button> button;
    Ref<UIElement> buttonElement;
    Ref<CameraStateAnimator> cameras;
};

/// A small scene that shows what the renderer draws: lit, shadowed boxes, spheres and other
/// shapes on a ground plane under a sky, a line-strip arc, sparks, a title, a radial gauge and
/// a button that blends the camera between two views. Used until the game's own scenes exist,
/// and by the screenshot command and the render benchmark.
DemoScene BuildDemoScene(World& world);

}  // namespace platform
