/*
 * Turns keyboard and gamepad input into pointer events at a position it keeps itself, and draws a
 * ring there. In each Update, held directions go through Move and Tab or the d-pad through Jump;
 * both end in SetPosition, which clamps the point, redraws the ring and reports a drag while
 * pressed. Presses and taps leave through Push to the Input service. The cursor also listens to
 * that service, so that a pointer with another id hides it.
 */
#include "platform/input/pointer_cursor.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/screen.h"
#include "platform/input/gamepads.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_element.h"

namespace platform {
namespace {

/// The marker's size in reference pixels (a 1080-wide layout).
constexpr float kMarkerSize = 64.0f;

// Walks up from the object to its topmost parent. The root counts as under itself, and a null
// object gives false.
bool IsUnder(const SceneObject* object, const SceneObject& root) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &root) return true;
    }
    return false;
}

}  // namespace

void PointerCursor::Awake() {
    SceneObject& layer = GetWorld().CreateObject("PointerCursorLayer", &GetObject());
    layer.AddComponent<Canvas>().SetSortOrder(1000);
    SceneObject& marker = GetWorld().CreateObject("PointerCursorMarker", &layer);
    auto& element = marker.AddComponent<UIElement>();
    // Both anchors sit at the bottom-left, the origin of _position, so Draw can set the anchored
    // position by scaling alone.
    element.SetAnchors({0, 0}, {0, 0});
    element.SetSizeDelta({kMarkerSize, kMarkerSize});
    auto& image = marker.AddComponent<Image>();
    image.SetSprite(AssetRef{"ring"});
    image.SetColor({1.0f, 0.9f, 0.2f, 1.0f});
    // After a jump the marker lies right over a control's centre, where Targets casts its ray. If
    // it could be hit, that control would drop out of the list.
    image.SetRaycastTarget(false);
    _marker = Ref<UIElement>(&element);
    marker.SetActive(false);
    // The mouse or a finger taking over hides the cursor.
    _pointerToken = GetWorld().Service<Input>().PointerDelivered.Subscribe([this](const PointerEvent& event) {
        // The cursor's own events come back through here too; without the id check each press
        // would hide it.
        if (event.pointerId != kPointerId) Show(false);
    });
}

void PointerCursor::OnDestroy() {
    // The subscribed lambda holds this, so it must not outlive the component.
    if (_pointerToken != 0) GetWorld().Service<Input>().PointerDelivered.Unsubscribe(_pointerToken);
    _pointerToken = 0;
}

void PointerCursor::SetPosition(Vec2 position) {
    const Vec2 screen = GetWorld().Service<Screen>().Size();
    // The last valid pixel is size minus one: in a 540-wide window x stays within 0..539.
    _position = {std::clamp(position.x, 0.0f, screen.x - 1.0f),
                 std::clamp(position.y, 0.0f, screen.y - 1.0f)};
    _placed = true;
    // Moves go out while pressed, as a drag; an unpressed cursor moves without sending events.
    if (_pressed) Push(static_cast<int>(PointerEventKind::Move));
    Draw();
}

void PointerCursor::Update() {
    World& world = GetWorld();
    // A position set before the first Update is kept, since SetPosition sets _placed.
    if (!_placed) SetPosition(world.Service<Screen>().Size() * 0.5f);
    Input& input = world.Service<Input>();
    Gamepads& pads = world.Service<Gamepads>();
    // Arrows add to the stick, so opposite arrows cancel out and Move limits the sum.
    Vec2 direction = pads.LeftStick();
    if (input.GetKey(Key::LeftArrow)) direction.x -= 1.0f;
    if (input.GetKey(Key::RightArrow)) direction.x += 1.0f;
    if (input.GetKey(Key::UpArrow)) direction.y += 1.0f;
    if (input.GetKey(Key::DownArrow)) direction.y -= 1.0f;
    if (direction.x != 0.0f || direction.y != 0.0f) Move(direction, world.Time().unscaledDeltaTime);

    const bool back = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
    if (input.GetKeyDown(Key::Tab)) Jump(back ? -1 : 1);
    if (pads.Pressed(Gamepads::Button::DpadDown) || pads.Pressed(Gamepads::Button::DpadRight)) Jump(1);
    if (pads.Pressed(Gamepads::Button::DpadUp) || pads.Pressed(Gamepads::Button::DpadLeft)) Jump(-1);

    const bool held = input.GetKey(Key::Space) || pads.Held(Gamepads::Button::A);
    // Acts on changes, giving one Down and one Up per hold. With Space and A both held, letting go
    // of one does not release.
    if (held != _pressed) Press(held);
    // Skipped during a hold: a tap would send a second Down for the same pointer id, and its Up
    // would end the drag.
    if (input.GetKeyDown(Key::Return) && !_pressed) {
        Show(true);
        Push(static_cast<int>(PointerEventKind::Down));
        Push(static_cast<int>(PointerEventKind::Up));
    }
}

void PointerCursor::Move(Vec2 direction, float seconds) {
    const float length = direction.Magnitude();
    // Right and up together give (1, 1), length 1.41, cut to about (0.71, 0.71), so diagonals are
    // no faster. Shorter vectors stay as they are: a half-tilted stick moves at half speed.
    if (length > 1.0f) direction = direction * (1.0f / length);
    Show(true);
    // At 540 pixels wide this is 297 pixels a second, about 5 in a frame of 1/60 s.
    const float speed = kSpeedPerWidth * static_cast<float>(GetWorld().Service<Screen>().Width());
    SetPosition(_position + direction * (speed * seconds));
}

void PointerCursor::Press(bool down) {
    _pressed = down;
    Show(true);
    Push(static_cast<int>(down ? PointerEventKind::Down : PointerEventKind::Up));
}

void PointerCursor::Push(int kind) {
    GetWorld().Service<Input>().PushPointer({static_cast<PointerEventKind>(kind), kPointerId, _position});
}

// Built afresh on each call, as controls may have moved, been disabled or been covered since. The
// pointers belong to the scene and are not for keeping.
std::vector<UIElement*> PointerCursor::Targets() const {
    World& world = GetWorld();
    const EventSystem& ui = world.Service<EventSystem>();
    std::vector<UIElement*> targets;
    auto consider = [&](Component& control, bool interactable) {
        auto* element = control.GetObject().GetComponent<UIElement>();
        if (!interactable || element == nullptr || !control.IsEnabledInWorld()) return;
        // Only what a press at its centre would reach: not what a menu covers.
        const UIElement* hit = ui.Raycast(element->ScreenRect().Center());
        // The ray may hit a child of the control, such as its label, which still counts as
        // reaching it.
        if (hit != nullptr && IsUnder(&hit->GetObject(), control.GetObject())) targets.push_back(element);
    };
    for (Button* button : world.FindObjectsOfType<Button>()) consider(*button, button->Interactable());
    for (Slider* slider : world.FindObjectsOfType<Slider>()) consider(*slider, slider->Interactable());
    // With y growing upwards, the greater y comes first: centres at y 500 and 490 are ordered by
    // height, 500 and 497 by x. Equal centres keep buttons before sliders.
    std::stable_sort(targets.begin(), targets.end(), [](const UIElement* a, const UIElement* b) {
        const Vec2 ca = a->ScreenRect().Center();
        const Vec2 cb = b->ScreenRect().Center();
        // Rows a few pixels apart are one row.
        if (std::abs(ca.y - cb.y) > 4.0f) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return targets;
}

void PointerCursor::Jump(int step) {
    const std::vector<UIElement*> targets = Targets();
    Show(true);
    if (targets.empty()) return;
    const int count = static_cast<int>(targets.size());
    int current = -1;
    for (int i = 0; i < count && current < 0; ++i) {
        if (targets[i]->ScreenRect().Contains(_position)) current = i;
    }
    // With nothing under the cursor, forward starts at the first target and backward at the last.
    // Otherwise it wraps: of 3 targets, 2 + 1 gives 0, and 0 - 1 gives 2, where adding count is
    // needed because C++ leaves -1 % 3 negative.
    const int next = current < 0 ? (step > 0 ? 0 : count - 1) : ((current + step) % count + count) % count;
    SetPosition(targets[next]->ScreenRect().Center());
}

void PointerCursor::Show(bool shown) {
    if (_shown == shown) return;
    _shown = shown;
    Draw();
}

void PointerCursor::Draw() {
    UIElement* marker = _marker.Get();
    if (marker == nullptr) return;
    marker->GetObject().SetActive(_shown);
    const Canvas* canvas = marker->GetCanvas();
    // Converts window pixels to canvas units: at scale 0.5, pixel 270 becomes 540. A missing
    // canvas or a scale of zero counts as 1, which avoids dividing by zero.
    const float scale = canvas != nullptr && canvas->Scale() > 0.0f ? canvas->Scale() : 1.0f;
    marker->SetAnchoredPosition(_position * (1.0f / scale));
}

}  // namespace platform
