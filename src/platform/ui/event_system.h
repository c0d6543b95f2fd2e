#pragma once

#include <map>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/math/vec2.h"
#include "platform/scene/world_system.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/pointer_event_data.h"

namespace platform {

class SceneObject;
class UIElement;
class World;

/// Turns raw pointer events into UI events. A pointer hits the topmost visible element whose
/// graphic is a raycast target and whose rect contains the point; the handler is the first
/// component implementing the handler interface on that element's object or above it.
/// Down goes to the element hit; up, to the object that took the pointer down (and a click
/// when it is let go over that same object); a drag begins once the pointer moved the drag
/// threshold from where it went down, on the drag handler found at the down, and keeps going
/// there wherever the pointer goes. When the drag handler is not the object pressed, the
/// press is given up (it gets its up, and no click). Events are handled inside `Submit`.
/// `world.Service<EventSystem>()`.
class EventSystem : public WorldSystem {
public:
    explicit EventSystem(World& world);

    /// Handles one raw pointer event: raises `PointerSubmitted`, then the UI events.
    void Submit(const PointerEvent& event);
    /// The topmost element a pointer at this position would hit, or nullptr.
    UIElement* Raycast(Vec2 screenPosition) const;
    /// Every element hit there, topmost first.
    std::vector<UIElement*> RaycastAll(Vec2 screenPosition) const;
    /// Whether a pointer at this position would hit an element.
    bool IsPointerOverElement(Vec2 screenPosition) const { return Raycast(screenPosition) != nullptr; }
    /// Whether that pointer is down.
    bool IsPointerDown(int pointerId) const;
    /// Whether that pointer went down on an element (so game code may leave it to the UI).
    bool IsPointerCaptured(int pointerId) const;
    /// The object that took that pointer down, or nullptr.
    SceneObject* PressedObject(int pointerId) const;
    /// The object being dragged by that pointer, or nullptr.
    SceneObject* DraggedObject(int pointerId) const;
    /// Pixels a pressed pointer must move before a drag begins.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    /// Lets every pointer go without sending anything (after a screen change, say).
    void Reset() {
        pointers_.clear();
        ++resets_;
    }

    /// Every raw event, before the UI handles it.
    Event<const PointerEvent&> PointerSubmitted;

private:
    struct PointerState {
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        bool capturedOnDown = false;
        Vec2 position;
        Vec2 pressPosition;
        Ref<SceneObject> pressed;
        Ref<SceneObject> dragTarget;
    };

    std::vector<UIElement*> Hits(Vec2 screenPosition, bool topmostOnly) const;
    void HandleDown(PointerState& state, const PointerEvent& event, UIElement* hit);
    void HandleMove(PointerState& state, const PointerEvent& event, UIElement* hit, Vec2 delta);
    void HandleUp(PointerState& state, const PointerEvent& event, UIElement* hit, Vec2 delta);
    PointerEventData MakeData(const PointerState& state, const PointerEvent& event, UIElement* hit,
                              Vec2 delta) const;

    World& world_;
    std::map<int, PointerState> pointers_;
    float dragThreshold_ = 10.0f;
    /// Counts `Reset` calls, so that a handler resetting mid-event is not undone.
    unsigned resets_ = 0;
};

}  // namespace platform
