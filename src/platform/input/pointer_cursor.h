#pragma once

#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/math/vec2.h"
#include "platform/scene/component.h"

namespace platform {

class UIElement;

/// A pointer for the keyboard and game controllers, drawn on screen, that plays through the
/// same pointer events as the mouse: the arrow keys or a controller's left stick move it,
/// Space or the controller's A held presses it and letting go releases it, Enter taps where it
/// is, Tab (Shift+Tab back) or the d-pad jumps it to the next button or slider of the screen.
/// It moves in real time, so it also works while the game is paused. It shows once a key or a
/// controller moves it and hides when the mouse or a finger is used.
class PointerCursor : public Component {
public:
    /// The pointer id of its events (the mouse is 0, fingers 1, 2, …).
    static constexpr int kPointerId = 16;
    /// Window widths per second at full stick: a full-power drag (300 px of a 540 px wide
    /// window) takes about a second.
    static constexpr float kSpeedPerWidth = 0.55f;

    std::string TypeName() const override { return "PointerCursor"; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// Where it is, window pixels, origin bottom-left.
    Vec2 Position() const { return _position; }
    void SetPosition(Vec2 position);
    bool IsShown() const { return _shown; }
    bool IsPressed() const { return _pressed; }
    /// The buttons and sliders a jump can land on now, in reading order (top row first).
    std::vector<UIElement*> Targets() const;
    /// Jumps to the next (or, with `step` -1, the previous) target.
    void Jump(int step);

private:
    void Show(bool shown);
    void Move(Vec2 direction, float seconds);
    void Press(bool down);
    void Push(int kind);
    void Draw();

    Vec2 _position;
    bool _shown = false;
    bool _pressed = false;
    bool _placed = false;
    Ref<UIElement> _marker;
    SubscriptionToken _pointerToken = 0;
};

}  // namespace platform
