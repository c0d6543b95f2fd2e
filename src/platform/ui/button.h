#pragma once

#include <string>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_handlers.h"

namespace platform {

class Graphic;

/// A pressable element: `Clicked` is raised when a pointer that went down on it is let go
/// over it. While held down with the pointer over it, its graphic takes the pressed tint;
/// when not interactable it takes the disabled tint and ignores pointers.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerMoveHandler {
public:
    static void Reflect(TypeBuilder<Button>& type);
    std::string TypeName() const override { return "Button"; }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsPressed() const { return pressed_; }
    /// The graphic tinted; when unset, the one on this object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    Color PressedTint() const { return pressedTint_; }
    void SetPressedTint(Color tint) { pressedTint_ = tint; }
    Color DisabledTint() const { return disabledTint_; }
    void SetDisabledTint(Color tint) { disabledTint_ = tint; }
    /// A clip played (as a UI sound) on every click; empty: silent.
    const AssetRef& ClickSound() const { return clickSound_; }
    void SetClickSound(AssetRef clip) { clickSound_ = std::move(clip); }

    Event<> Clicked;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnPointerMove(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshTint();

    bool interactable_ = true;
    Color pressedTint_{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint_{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic_;
    AssetRef clickSound_;

    bool pressed_ = false;
    bool pointerInside_ = false;
};

}  // namespace platform
