/*
 * Collects key changes and pointer events as they arrive and applies them together in
 * `ProcessInput`. Keys come first, so whoever handles a pointer event sees this step's keys. Each
 * pointer event then updates the position and the list of pointers down, is raised to listeners
 * and goes to the UI. `EndFrame` clears the went-down and went-up flags, while held keys and
 * pointers carry over.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/scene/world.h"
#include "platform/ui/event_system.h"

namespace platform {

Input::Input(World& world) : world_(world) {}

void Input::PushPointer(const PointerEvent& event) {
    pending_.push_back(event);
}

void Input::PushTap(Vec2 position, int pointerId) {
    PushPointer({PointerEventKind::Down, pointerId, position});
    PushPointer({PointerEventKind::Up, pointerId, position});
}

void Input::PushDrag(Vec2 from, Vec2 to, int steps, int pointerId) {
    PushPointer({PointerEventKind::Down, pointerId, from});
    // Fewer than 1 step counts as 1. From x 0 to 100 in 4 steps the moves land on 25, 50, 75 and
    // 100, so the last one is already at `to`.
    const int n = std::max(steps, 1);
    for (int i = 1; i <= n; ++i) {
        PushPointer({PointerEventKind::Move, pointerId, Vec2::Lerp(from, to, static_cast<float>(i) / n)});
    }
    PushPointer({PointerEventKind::Up, pointerId, to});
}

void Input::SetKey(Key key, bool down) {
    if (key == Key::None || key == Key::Count) return;
    keyChanges_.push_back({key, down});
}

bool Input::GetKey(Key key) const {
    return key != Key::Count && held_[Index(key)];
}
bool Input::GetKeyDown(Key key) const {
    return key != Key::Count && pressed_[Index(key)];
}
bool Input::GetKeyUp(Key key) const {
    return key != Key::Count && released_[Index(key)];
}

void Input::ReleaseAllKeys() {
    for (int i = 0; i < kKeyCount; ++i) {
        // Queued rather than cleared at once, so that `GetKeyUp` reports these keys in the next
        // input step.
        if (held_[i]) keyChanges_.push_back({static_cast<Key>(i), false});
    }
}

void Input::ReleaseAllPointers() {
    std::vector<int> held = downPointers_;
    // Pointers that go down in events not yet delivered are let go after them.
    for (const PointerEvent& event : pending_) {
        // Replays the queue: with pointer 1 down and an up of 1 and a down of 2 waiting, only 2 is
        // left to release.
        if (event.kind != PointerEventKind::Move) std::erase(held, event.pointerId);
        if (event.kind == PointerEventKind::Down) held.push_back(event.pointerId);
    }
    Vec2 position = pending_.empty() ? pointerPosition_ : pending_.back().position;
    for (int id : held) PushPointer({PointerEventKind::Up, id, position});
}

void Input::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    FocusChanged.Raise(focused);
}

void Input::ProcessInput() {
    for (const KeyChange& change : keyChanges_) {
        bool& held = held_[Index(change.key)];
        // A repeated down or up changes nothing. A down and an up in the same batch set both
        // flags, so a quick tap of a key is still seen though it ends up not held.
        if (held == change.down) continue;
        held = change.down;
        (change.down ? pressed_ : released_)[Index(change.key)] = true;
    }
    keyChanges_.clear();

    // Handlers may push more events while these are delivered; those wait for the next frame.
    std::vector<PointerEvent> events = std::move(pending_);
    // A moved-from vector has no guaranteed content; this makes it empty before handlers push to
    // it.
    pending_.clear();
    if (events.empty()) return;
    EventSystem& ui = world_.Service<EventSystem>();
    for (const PointerEvent& event : events) {
        pointerPosition_ = event.position;
        // Erasing on a down as well keeps each id in the list once, even if its down comes twice.
        if (event.kind != PointerEventKind::Move) std::erase(downPointers_, event.pointerId);
        if (event.kind == PointerEventKind::Down) downPointers_.push_back(event.pointerId);
        PointerDelivered.Raise(event);
        ui.Submit(event);
    }
}

void Input::EndFrame() {
    pressed_.fill(false);
    released_.fill(false);
}

}  // namespace platform
