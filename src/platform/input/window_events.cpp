/*
 * Drains SDL's event queue and passes what concerns one window on to the Input service, as pointer
 * and key events, and to pause_, as focus and minimised state. Poll gives each event to Handle,
 * which drops those of other windows, maps positions to screen points and sends them through
 * Pointer. The mouse is pointer 0, while fingers get their ids from FingerPointer. downPointers_
 * and fingers_ remember what is still held, so that a loss of focus can release it. A request to
 * close just sets quit_.
 */
#include "platform/input/window_events.h"

#include <SDL2/SDL.h>

#include "platform/input/input.h"
#include "platform/scene/world.h"

namespace platform {

// The mapping is a function, called anew for each mouse or finger event, so a resized window or a
// changed pixel density takes effect at once.
WindowEvents::WindowEvents(World& world, std::uint32_t windowId, std::function<PointerMapping()> mapping)
    : input_(world.Service<Input>()),
      windowId_(windowId),
      mapping_(std::move(mapping)),
      pause_(world.Time()) {}

void WindowEvents::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) Handle(event);
}

// The one way out for pointer events: it keeps downPointers_ in step with what Input is told.
// Sending to input_ directly would leave ReleasePointers with a wrong picture of what is held.
void WindowEvents::Pointer(int kind, int pointerId, Vec2 position) {
    const auto eventKind = static_cast<PointerEventKind>(kind);
    if (eventKind == PointerEventKind::Down) downPointers_[pointerId] = position;
    // Held pointers keep their latest position, so a forced release happens where the drag had got
    // to. Hovering moves of an unpressed mouse are passed on but not remembered.
    if (eventKind == PointerEventKind::Move && downPointers_.contains(pointerId))
        downPointers_[pointerId] = position;
    if (eventKind == PointerEventKind::Up) downPointers_.erase(pointerId);
    input_.PushPointer({eventKind, pointerId, position});
}

// Maps SDL's 64-bit finger id, which can be any number, to a small pointer id from 1 up. A finger
// not seen before gets an id whichever event comes first.
int WindowEvents::FingerPointer(std::int64_t finger, bool release) {
    auto found = fingers_.find(finger);
    int id = 0;
    if (found != fingers_.end()) {
        id = found->second;
    } else {
        // The lowest id not taken, so that ids stay small and are reused.
        id = 1;
        auto taken = [&](int candidate) {
            for (const auto& entry : fingers_) {
                if (entry.second == candidate) return true;
            }
            return false;
        };
        while (taken(id)) ++id;
        // With fingers on 1, 2 and 3, lifting the second frees 2, and the next new finger gets 2,
        // not 4.
        fingers_[finger] = id;
    }
    // The id is still returned for the Up event, but from here on another finger can take it.
    if (release) fingers_.erase(finger);
    return id;
}

void WindowEvents::ReleasePointers() {
    // A button held while the window lost focus never reports its release.
    const auto held = downPointers_;
    for (const auto& [id, position] : held) Pointer(static_cast<int>(PointerEventKind::Up), id, position);
    // A finger still on the glass counts as new at its next event and gets the lowest free id.
    fingers_.clear();
}

void WindowEvents::Handle(const SDL_Event& event) {
    const auto down = static_cast<int>(PointerEventKind::Down);
    const auto move = static_cast<int>(PointerEventKind::Move);
    const auto up = static_cast<int>(PointerEventKind::Up);
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        // These two come from mobile systems, where going to the background takes the place of
        // minimising.
        case SDL_APP_WILLENTERBACKGROUND:
            pause_.SetMinimised(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            pause_.SetMinimised(false);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == windowId_) HandleWindowEvent(event.window.event);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL_TOUCH_MOUSEID marks mouse events that SDL made from touches. The finger events
            // already report those, so taking both would press twice.
            if (event.button.windowID != windowId_ || event.button.which == SDL_TOUCH_MOUSEID) return;
            // Every button would share pointer 0, so a right click during a left drag would look
            // like a second Down and end the drag with its Up.
            if (event.button.button != SDL_BUTTON_LEFT) return;
            Pointer(event.type == SDL_MOUSEBUTTONDOWN ? down : up, 0,
                    mapping_().FromMouse(event.button.x, event.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.windowID != windowId_ || event.motion.which == SDL_TOUCH_MOUSEID) return;
            Pointer(move, 0, mapping_().FromMouse(event.motion.x, event.motion.y));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL may leave the window id at 0 when it cannot tell which window was touched; such
            // touches are accepted.
            if (event.tfinger.windowID != 0 && event.tfinger.windowID != windowId_) return;
            const bool release = event.type == SDL_FINGERUP;
            const int id = FingerPointer(event.tfinger.fingerId, release);
            // The finger's id was looked up just above, and on release already freed, so each
            // finger event must make that call exactly once.
            const int kind = event.type == SDL_FINGERDOWN ? down : release ? up : move;
            Pointer(kind, id, mapping_().FromTouch(event.tfinger.x, event.tfinger.y));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes the system repeat its key-down; dropping the repeats leaves one
            // press and one release per stroke.
            if (event.key.windowID != windowId_ || event.key.repeat != 0) return;
            // Scancodes name the key's place on the keyboard, not its letter, so a binding stays
            // in the same spot on every layout.
            input_.SetKey(KeyFromScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            return;
        default:
            return;
    }
}

void WindowEvents::HandleWindowEvent(int kind) {
    switch (kind) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            return;
        // Key and button releases may go to another window from now on, so whatever is held is let
        // go here. Otherwise a key or a drag could stay stuck after focus returns.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pause_.SetFocused(false);
            input_.SetFocused(false);
            input_.ReleaseAllKeys();
            ReleasePointers();
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            pause_.SetFocused(true);
            input_.SetFocused(true);
            return;
        case SDL_WINDOWEVENT_MINIMIZED:
        // A hidden window shows nothing either, so it pauses in the same way.
        case SDL_WINDOWEVENT_HIDDEN:
            pause_.SetMinimised(true);
            return;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back straight to maximised, so this has to clear the state
        // as well.
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            pause_.SetMinimised(false);
            return;
        default:
            return;
    }
}

// Gives Key::None for keys without a counterpart, such as the keypad's Enter, which has a scancode
// apart from Return. Handle passes that on to SetKey like any other key.
Key WindowEvents::KeyFromScancode(int scancode) {
    const auto code = static_cast<SDL_Scancode>(scancode);
    // Works by offset, so Key must list A to Z without gaps: C is 2 after A on both sides. The
    // digits 1 to 9 and F1 to F12 below rely on the same.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    }
    // SDL orders the digit row 1..9, 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    }
    // SDL numbers F13 and later in a separate block, so they are outside this range and end as
    // None.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        // Comes after 9 in SDL's order, so the digit offset above would give the value nine past
        // Alpha1; it is matched by itself instead.
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_MINUS:
            return Key::Minus;
        case SDL_SCANCODE_EQUALS:
            return Key::Equals;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        default:
            return Key::None;
    }
}

}  // namespace platform
