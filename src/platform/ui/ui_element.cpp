/*
 * Places UI elements on the window by resolving each one against its nearest ancestor that has a
 * canvas or an element, or against the whole screen when there is none. ComputeLayout does this
 * recursively and yields a pixel rect and a scale, which the rect, scale and point queries read.
 * An element stores no computed layout, so each query sees the latest anchors, sizes and local
 * scales.
 */
#include "platform/ui/ui_element.h"

#include "platform/camera/screen.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"

namespace platform {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

SIEGEBALL_COMPONENT(platform::UIElement, "UIElement")

void UIElement::Reflect(TypeBuilder<UIElement>& type) {
    type.Field("anchorMin", &UIElement::anchorMin_)
        .Field("anchorMax", &UIElement::anchorMax_)
        .Field("pivot", &UIElement::pivot_)
        .Field("anchoredPosition", &UIElement::anchoredPosition_)
        .Field("sizeDelta", &UIElement::sizeDelta_);
}

Canvas* UIElement::GetCanvas() const {
    return GetObject().GetComponentInParent<Canvas>();
}

UIElement::Layout UIElement::ComputeLayout() const {
    const SceneObject& self = GetObject();
    // A canvas always covers the window, whatever element sits on its object.
    if (const Canvas* canvas = self.GetComponent<Canvas>()) {
        const float s = canvas->Scale();
        return {canvas->ScreenRect(), {s, s}};
    }
    Layout parent{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f}};
    bool found = false;
    // Ancestors with neither component are skipped, so their local scale has no effect here. The
    // canvas is tested first because it wins when one object carries both.
    for (const SceneObject* p = self.Parent(); p != nullptr && !found; p = p->Parent()) {
        if (const Canvas* canvas = p->GetComponent<Canvas>()) {
            const float s = canvas->Scale();
            parent = {canvas->ScreenRect(), {s, s}};
            found = true;
        } else if (const UIElement* element = p->GetComponent<UIElement>()) {
            parent = element->ComputeLayout();
            found = true;
        }
    }
    if (!found) {
        const Vec2 screen = GetWorld().Service<Screen>().Size();
        parent.rect = {0.0f, 0.0f, screen.x, screen.y};
    }
    const Vec2 parentMin = parent.rect.Min();
    const Vec2 parentSize = parent.rect.Size();
    const Vec2 anchor0 = parentMin + Mul(parentSize, anchorMin_);
    const Vec2 anchor1 = parentMin + Mul(parentSize, anchorMax_);
    const Vec2 localScale{self.LocalScale().x, self.LocalScale().y};
    const Vec2 size = Mul((anchor1 - anchor0) + Mul(sizeDelta_, parent.scale), localScale);
    // The pivot point is found without the local scale, which only size carries, so scaling keeps
    // that point still. With a parent rect of 400 by 200 at the origin, parent scale 2, default
    // anchors and pivot, anchoredPosition (10, 0), sizeDelta (100, 50) and local scale 1, it is
    // (220, 100), size is (200, 100) and min is (120, 50).
    const Vec2 pivotPoint = anchor0 + Mul(anchor1 - anchor0, pivot_) + Mul(anchoredPosition_, parent.scale);
    const Vec2 min = pivotPoint - Mul(size, pivot_);
    return {{min.x, min.y, size.x, size.y}, Mul(parent.scale, localScale)};
}

Rect UIElement::ScreenRect() const {
    return ComputeLayout().rect;
}

Vec2 UIElement::ScreenScale() const {
    return ComputeLayout().scale;
}

bool UIElement::IsVisible() const {
    return GetObject().IsActiveInHierarchy() && !GetObject().IsDestroyPending();
}

Vec2 UIElement::NormalizedPoint(Vec2 screenPoint) const {
    const Rect rect = ScreenRect();
    const Vec2 offset = screenPoint - rect.Min();
    // A rect with no width or height gives 0 on that axis instead of dividing by zero; points
    // outside the rect are not clamped.
    return {rect.width != 0.0f ? offset.x / rect.width : 0.0f,
            rect.height != 0.0f ? offset.y / rect.height : 0.0f};
}

}  // namespace platform
