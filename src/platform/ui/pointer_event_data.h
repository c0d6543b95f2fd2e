#pragma once

#include "platform/base/ref.h"
#include "platform/math/vec2.h"
#include "platform/ui/pointer_event.h"

namespace platform {

class UIElement;
class SceneObject;

/// What a UI handler is told about a pointer.
struct PointerEventData {
    int pointerId = 0;
    /// Pixels, origin bottom-left.
    Vec2 position;
    /// Movement since the pointer's previous event.
    Vec2 delta;
    /// Where the pointer went down.
    Vec2 pressPosition;
    /// The topmost element under the pointer now (may be none).
    Ref<UIElement> hovered;
    /// The object that took the pointer down (may be none).
    Ref<SceneObject> pressed;
    bool dragging = false;
};

}  // namespace platform
