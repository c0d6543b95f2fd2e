/*
 * Turns pointer events into a tint on a graphic and a Clicked event. The handlers and setters
 * change the interactable, pressed and inside flags, then call RefreshTint, which derives the tint
 * from them. Clicks arrive as a separate event and do not consult the pressed flag.
 */
#include "platform/ui/button.h"

#include "platform/audio/audio_service.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_element.h"

namespace platform {

SIEGEBALL_COMPONENT(platform::Button, "Button")

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::interactable_)
        .Field("pressedTint", &Button::pressedTint_)
        .Field("disabledTint", &Button::disabledTint_)
        .Field("targetGraphic", &Button::targetGraphic_)
        .Field("clickSound", &Button::clickSound_);
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // Whitens the old graphic while it can still be found; otherwise it would keep this button's
    // last tint.
    if (Graphic* old = TargetGraphic()) old->SetTint(Color::White());
    targetGraphic_.Reset(graphic);
    RefreshTint();
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* graphic = targetGraphic_.Get()) return graphic;
    return GetComponent<Graphic>();
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Drops a hold in progress, so enabling the button again shows no pressed tint until a new
    // press.
    if (!interactable_) pressed_ = false;
    RefreshTint();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable_) return;
    pressed_ = true;
    pointerInside_ = true;
    RefreshTint();
}

void Button::OnPointerMove(const PointerEventData& data) {
    if (!pressed_) return;
    const UIElement* element = GetComponent<UIElement>();
    // Leaving the rect lifts the tint but keeps pressed_, so sliding back in restores it.
    pointerInside_ = element != nullptr && element->ScreenRect().Contains(data.position);
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    pointerInside_ = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    // Checked again because the button may have been switched off since the press.
    if (!interactable_ || !IsEnabledInWorld()) return;
    if (!clickSound_.Empty()) {
        AudioService& audio = GetWorld().Service<AudioService>();
        SoundRequest click;
        click.clip = clickSound_.path;
        click.kind = SoundKind::Ui;
        if (audio.OutputEnabled()) audio.Play(click);
    }
    // Raised last, so no later step here depends on what the handlers do.
    Clicked.Raise();
}

void Button::OnEnable() {
    RefreshTint();
}

void Button::OnDisable() {
    // Clearing both flags keeps a button disabled mid-press from coming back pressed.
    pressed_ = false;
    pointerInside_ = false;
    RefreshTint();
}

void Button::RefreshTint() {
    Graphic* graphic = TargetGraphic();
    if (graphic == nullptr) return;
    // The disabled tint wins over a press.
    if (!interactable_) {
        graphic->SetTint(disabledTint_);
    } else if (pressed_ && pointerInside_) {
        graphic->SetTint(pressedTint_);
    } else {
        graphic->SetTint(Color::White());
    }
}

}  // namespace platform
