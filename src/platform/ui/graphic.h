#pragma once

#include "platform/content/reflection.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace platform {

class UIElement;

/// What an element draws: a colour, a tint set by controls (a pressed button) and whether
/// pointer hits stop on it. Derived by `Image` and `Text`.
class Graphic : public Component {
public:
    static void Reflect(TypeBuilder<Graphic>& type);

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    /// Multiplied into the colour when drawn; white unless a control tints it.
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    /// The colour to draw with: colour times tint.
    Color DrawColor() const;
    /// The element on the same object, or nullptr.
    UIElement* Element() const;

protected:
    Color color_ = Color::White();
    bool raycastTarget_ = true;

private:
    Color tint_ = Color::White();
};

}  // namespace platform
