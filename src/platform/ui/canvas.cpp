/*
 * Works out the scale and draw order of screen-space UI. Root canvases are gathered from the world
 * and sorted, then the object tree of each is walked parent first to list its elements; the event
 * system reads both lists backwards to find what is on top. Scale and size are computed from the
 * current window size on each call, so a resize needs no update here.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/camera/screen.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_element.h"

namespace platform {
namespace {

void Collect(const SceneObject& object, std::vector<UIElement*>& out) {
    // Stopping here hides the whole subtree of an inactive or dying object. A nested canvas does
    // not stop the walk, so its elements are listed with those of the outer canvas.
    if (!object.IsActiveInHierarchy() || object.IsDestroyPending()) return;
    for (UIElement* element : object.GetComponents<UIElement>()) out.push_back(element);
    for (const SceneObject* child : object.Children()) Collect(*child, out);
}

}  // namespace

// Named before the component that uses them: field descriptions copy the names when first built.
SIEGEBALL_ENUM(platform::Canvas::ScaleMode, {{"Fit", Canvas::ScaleMode::Fit},
                                             {"MatchWidth", Canvas::ScaleMode::MatchWidth},
                                             {"MatchHeight", Canvas::ScaleMode::MatchHeight},
                                             {"Expand", Canvas::ScaleMode::Expand},
                                             {"ConstantPixelSize", Canvas::ScaleMode::ConstantPixelSize}})
SIEGEBALL_COMPONENT(platform::Canvas, "Canvas")

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("referenceResolution", &Canvas::referenceResolution_)
        .Field("scaleMode", &Canvas::scaleMode_)
        .Field("sortOrder", &Canvas::sortOrder_);
}

std::vector<Canvas*> Canvas::InDrawOrder(World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
        const SceneObject* parent = canvas->GetObject().Parent();
        // The search starts at the parent so that the canvas cannot find itself. A nested canvas
        // is left out because the root's walk already covers its elements; its own sort order then
        // has no effect.
        if (parent != nullptr && parent->GetComponentInParent<Canvas>() != nullptr) continue;
        roots.push_back(canvas);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder_ < b->sortOrder_; });
    return roots;
}

float Canvas::Scale() const {
    const Vec2 screen = GetWorld().Service<Screen>().Size();
    // A zero or negative reference size has no usable ratio, so lengths stay unscaled.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f) return 1.0f;
    // For a 540×1200 window and a 1080×1920 reference the ratios are 0.5 and 0.625: Fit takes 0.5,
    // Expand 0.625.
    const float byWidth = screen.x / referenceResolution_.x;
    const float byHeight = screen.y / referenceResolution_.y;
    switch (scaleMode_) {
        case ScaleMode::Fit:
            return std::min(byWidth, byHeight);
        case ScaleMode::MatchWidth:
            return byWidth;
        case ScaleMode::MatchHeight:
            return byHeight;
        case ScaleMode::Expand:
            return std::max(byWidth, byHeight);
        case ScaleMode::ConstantPixelSize:
            return 1.0f;
    }
    return 1.0f;
}

Rect Canvas::ScreenRect() const {
    const Vec2 screen = GetWorld().Service<Screen>().Size();
    return {0.0f, 0.0f, screen.x, screen.y};
}

Vec2 Canvas::Size() const {
    // In that 540×1200 window, Fit gives 1080×2400 reference pixels, taller than the reference
    // layout.
    return ScreenRect().Size() / Scale();
}

std::vector<UIElement*> Canvas::DrawList() const {
    std::vector<UIElement*> elements;
    Collect(GetObject(), elements);
    return elements;
}

}  // namespace platform
