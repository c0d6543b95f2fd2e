#pragma once

#include <string>

#include "platform/content/reflection.h"
#include "platform/math/vec2.h"
#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace platform {

class Canvas;

/// A rectangle of the UI, placed inside its parent element's rect (or the canvas's):
/// the anchors are fractions of the parent rect; with both anchors equal the element has
/// the size `sizeDelta`, otherwise it stretches between the anchors and `sizeDelta` is
/// added; `anchoredPosition` moves the pivot away from the anchor point. Offsets and sizes
/// are reference pixels. The object's local scale (x, y) scales the element and everything
/// inside it about its pivot. It shows while its object is active.
class UIElement : public Component {
public:
    static void Reflect(TypeBuilder<UIElement>& type);
    std::string TypeName() const override { return "UIElement"; }

    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 a) { anchorMax_ = a; }
    /// Both anchors at once.
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }

    /// The nearest canvas at or above this object; nullptr when there is none.
    Canvas* GetCanvas() const;
    /// Where the element is on the window, in pixels, origin bottom-left.
    Rect ScreenRect() const;
    /// Window pixels per reference pixel of this element's contents (canvas scale times the
    /// local scales from the canvas down).
    Vec2 ScreenScale() const;
    /// Whether the element shows (its object is active in the hierarchy).
    bool IsVisible() const;
    /// Where a screen point lies across the rect: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 NormalizedPoint(Vec2 screenPoint) const;

private:
    struct Layout {
        Rect rect;
        Vec2 scale;
    };
    Layout ComputeLayout() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace platform
