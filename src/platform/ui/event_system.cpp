/*
 * Turns raw pointer events into handler calls on scene objects. Each submitted event is hit-tested
 * from the topmost element down, and a state per pointer carries the press from down through moves
 * to up: the pressed object, the object that takes drags, and whether a click is still possible.
 * Handlers are looked up from the hit element towards the root, so a press on a child can reach
 * its parent. A handler may call back into this class, so the state is edited as a copy and stored
 * once the event is done.
 */
#include "platform/ui/event_system.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/ui_element.h"

namespace platform {
namespace {

// An element takes hits only through an enabled graphic on its own object that is marked as a
// raycast target. Without one, the pointer passes through to whatever lies below.
bool AcceptsHits(const UIElement& element) {
    for (const Graphic* graphic : element.GetObject().GetComponents<Graphic>()) {
        if (graphic->RaycastTarget() && graphic->IsEnabledInWorld()) return true;
    }
    return false;
}

/// The object nearest `start` (itself or above) with an enabled component implementing I.
template <typename I>
SceneObject* FindHandler(SceneObject* start) {
    for (SceneObject* object = start; object != nullptr; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            if (component->IsEnabledInWorld() && dynamic_cast<I*>(component.get()) != nullptr) return object;
        }
    }
    return nullptr;
}

/// Calls `call` on every enabled component of `object` implementing I; an exception from a
/// handler is reported like one from any other hook.
template <typename I, typename F>
void Execute(World& world, SceneObject* object, const char* hook, F&& call) {
    if (object == nullptr || !object->IsActiveInHierarchy()) return;
    // References are gathered before the first call because a handler may add or remove
    // components, which would upset a loop over the live list. Each one is resolved again just
    // before its call, so a component destroyed or disabled by an earlier handler is skipped.
    std::vector<Ref<Component>> handlers;
    for (const auto& component : object->Components()) {
        if (dynamic_cast<I*>(component.get()) != nullptr) handlers.emplace_back(component.get());
    }
    for (const Ref<Component>& ref : handlers) {
        Component* component = ref.Get();
        if (component == nullptr || !component->IsEnabledInWorld()) continue;
        world.Invoke(*component, hook, [&] { call(*dynamic_cast<I*>(component)); });
    }
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

std::vector<UIElement*> EventSystem::RaycastAll(Vec2 screenPosition) const {
    return Hits(screenPosition, false);
}

UIElement* EventSystem::Raycast(Vec2 screenPosition) const {
    const std::vector<UIElement*> hits = Hits(screenPosition, true);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<UIElement*> EventSystem::Hits(Vec2 screenPosition, bool topmostOnly) const {
    std::vector<UIElement*> hits;
    const std::vector<Canvas*> canvases = Canvas::InDrawOrder(world_);
    // Last drawn is on top: walk the canvases and their elements backwards.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<UIElement*> elements = (*canvas)->DrawList();
        for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
            // The draw list leaves out inactive objects but makes no test of its own for disabled
            // elements, so that is done here.
            if (!(*element)->IsEnabledInWorld() || !AcceptsHits(**element)) continue;
            if (!(*element)->ScreenRect().Contains(screenPosition)) continue;
            hits.push_back(*element);
            if (topmostOnly) return hits;
        }
    }
    return hits;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

bool EventSystem::IsPointerCaptured(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    // The capture is decided at the down and does not change: a pointer pressed on empty space
    // stays uncaptured even when it later moves over an element.
    return it != pointers_.end() && it->second.down && it->second.capturedOnDown;
}

SceneObject* EventSystem::PressedObject(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    // This can be null while the pointer is down: nothing under it handled the press, the object
    // is gone, or a drag took the pointer over.
    return it != pointers_.end() ? it->second.pressed.Get() : nullptr;
}

SceneObject* EventSystem::DraggedObject(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.dragging) return nullptr;
    return it->second.dragTarget.Get();
}

void EventSystem::Submit(const PointerEvent& event) {
    // Listeners run before the hit test, so changes they make to the UI count for this event.
    PointerSubmitted.Raise(event);
    UIElement* hit = Raycast(event.position);
    // Handlers may submit or reset in turn, so the pointer's state is worked on as a copy.
    const auto found = pointers_.find(event.pointerId);
    const bool known = found != pointers_.end();
    PointerState state = known ? found->second : PointerState{};
    // A pointer without a stored state has no earlier position, so its delta is zero instead of a
    // jump from the origin.
    const Vec2 delta = known ? event.position - state.position : Vec2{};
    const unsigned resets = resets_;
    switch (event.kind) {
        case PointerEventKind::Down:
            // A second down without an up (a lost release): finish the first press where it is.
            if (state.down) HandleUp(state, {PointerEventKind::Up, event.pointerId, state.position}, hit, {});
            HandleDown(state, event, hit);
            break;
        case PointerEventKind::Move:
            HandleMove(state, event, hit, delta);
            break;
        case PointerEventKind::Up:
            // An up for a pointer that is not held reaches no handler.
            if (state.down) HandleUp(state, event, hit, delta);
            break;
    }
    // If the counter moved while handlers ran, the copy is out of date, and storing it would bring
    // back a press that was reset.
    if (resets != resets_) return;
    if (state.down) {
        pointers_[event.pointerId] = state;
    } else {
        // Only held pointers keep an entry, which is why the queries above treat a missing one as
        // not pressed.
        pointers_.erase(event.pointerId);
    }
}

// Takes a snapshot, so callers update the state first: a begin-drag handler already sees dragging
// as true.
PointerEventData EventSystem::MakeData(const PointerState& state, const PointerEvent& event, UIElement* hit,
                                       Vec2 delta) const {
    PointerEventData data;
    data.pointerId = event.pointerId;
    data.position = event.position;
    data.delta = delta;
    data.pressPosition = state.pressPosition;
    data.hovered.Reset(hit);
    data.pressed = state.pressed;
    data.dragging = state.dragging;
    return data;
}

void EventSystem::HandleDown(PointerState& state, const PointerEvent& event, UIElement* hit) {
    // Starts from a blank state so that no drag target or flag survives from an earlier press.
    state = PointerState{};
    state.down = true;
    state.eligibleForClick = true;
    state.position = event.position;
    state.pressPosition = event.position;
    // Any hit element counts, even one whose objects handle nothing, so a plain panel still
    // captures the pointer.
    state.capturedOnDown = hit != nullptr;
    SceneObject* hitObject = hit != nullptr ? &hit->GetObject() : nullptr;
    // An object that handles presses is preferred to one that only handles clicks, even if the
    // latter is nearer. The fallback records click-only objects as pressed, which the up step
    // requires before it sends a click.
    SceneObject* pressed = FindHandler<IPointerDownHandler>(hitObject);
    if (pressed == nullptr) pressed = FindHandler<IPointerClickHandler>(hitObject);
    state.pressed.Reset(pressed);
    // Looked up separately from the press, so the two may differ, as with a button inside a
    // draggable list.
    state.dragTarget.Reset(FindHandler<IDragHandler>(hitObject));
    const PointerEventData data = MakeData(state, event, hit, {});
    Execute<IPointerDownHandler>(world_, pressed, "OnPointerDown",
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::HandleMove(PointerState& state, const PointerEvent& event, UIElement* hit, Vec2 delta) {
    state.position = event.position;
    if (!state.down) {
        SceneObject* hovered = FindHandler<IPointerMoveHandler>(hit != nullptr ? &hit->GetObject() : nullptr);
        const PointerEventData data = MakeData(state, event, hit, delta);
        Execute<IPointerMoveHandler>(world_, hovered, "OnPointerMove",
                                     [&](IPointerMoveHandler& h) { h.OnPointerMove(data); });
        return;
    }
    SceneObject* dragTarget = state.dragTarget.Get();
    // The distance is measured from the press position, not from the last event, so slow movement
    // adds up. With a threshold of 10, three moves of 4 pixels in one direction start the drag on
    // the third, at 12.
    if (!state.dragging && dragTarget != nullptr &&
        (event.position - state.pressPosition).Magnitude() >= dragThreshold_) {
        state.dragging = true;
        const PointerEventData begin = MakeData(state, event, hit, delta);
        Execute<IBeginDragHandler>(world_, dragTarget, "OnBeginDrag",
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
        SceneObject* pressed = state.pressed.Get();
        // An object that is both pressed and dragged keeps its press and stays eligible for a
        // click.
        if (pressed != nullptr && pressed != dragTarget) {
            // The drag takes the pointer over: the press is let go, and will not click.
            state.pressed.Reset();
            state.eligibleForClick = false;
            // Built after the reset, so this release carries no pressed object.
            const PointerEventData up = MakeData(state, event, hit, delta);
            Execute<IPointerUpHandler>(world_, pressed, "OnPointerUp",
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
        }
    }
    const PointerEventData data = MakeData(state, event, hit, delta);
    // The pressed object comes first, then the drag target, and only then what lies under the
    // pointer. A held button is therefore told when the pointer leaves it.
    SceneObject* moveTarget = state.pressed.Get();
    if (moveTarget == nullptr && state.dragging) moveTarget = state.dragTarget.Get();
    if (moveTarget == nullptr) {
        moveTarget = FindHandler<IPointerMoveHandler>(hit != nullptr ? &hit->GetObject() : nullptr);
    }
    Execute<IPointerMoveHandler>(world_, moveTarget, "OnPointerMove",
                                 [&](IPointerMoveHandler& h) { h.OnPointerMove(data); });
    // The event that begins a drag also delivers its first OnDrag, right after OnBeginDrag.
    if (state.dragging) {
        Execute<IDragHandler>(world_, state.dragTarget.Get(), "OnDrag",
                              [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::HandleUp(PointerState& state, const PointerEvent& event, UIElement* hit, Vec2 delta) {
    state.position = event.position;
    const PointerEventData data = MakeData(state, event, hit, delta);
    SceneObject* pressed = state.pressed.Get();
    if (pressed != nullptr) {
        Execute<IPointerUpHandler>(world_, pressed, "OnPointerUp",
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Looked up after the up handlers have run, so an object they disabled is no longer found
        // and gets no click.
        SceneObject* clicked =
            FindHandler<IPointerClickHandler>(hit != nullptr ? &hit->GetObject() : nullptr);
        // A click needs the release to lead to the same object as the press. The reference is read
        // again because an up handler may have destroyed that object.
        if (state.eligibleForClick && clicked == pressed && state.pressed.Get() == pressed) {
            Execute<IPointerClickHandler>(world_, pressed, "OnPointerClick",
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    // The drag ends after the release and any click. The snapshot was taken before the flags are
    // cleared, so OnEndDrag still sees dragging as true.
    if (state.dragging) {
        Execute<IEndDragHandler>(world_, state.dragTarget.Get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Submit reads this flag next and drops the pointer's entry when it is false.
    state.down = false;
    state.dragging = false;
}

}  // namespace platform
