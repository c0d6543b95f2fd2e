#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/base/event.h"

#include "platform/input/focus_pause.h"
#include "platform/input/key.h"
#include "platform/input/pointer_mapping.h"

union SDL_Event;

namespace platform {

class Input;
class World;

/// Reads SDL's events for one window and hands them on: mouse and touch as one pointer
/// stream into the world's `Input` (the mouse is pointer 0, fingers 1, 2, …), keys into its
/// keyboard state, focus and minimising into a `FocusPause`, closing into `QuitRequested`.
class WindowEvents {
public:
    /// `mapping` is asked for the window's current sizes at each pointer event.
    WindowEvents(World& world, std::uint32_t windowId, std::function<PointerMapping()> mapping);

    /// Handles every event waiting in SDL's queue.
    void Poll();
    /// Handles one event; events of other windows are ignored.
    void Handle(const SDL_Event& event);

    bool QuitRequested() const { return quit_; }
    /// Raised for every key pressed in the window, its repeats included, as it is read (also
    /// while no frame of the game runs).
    Event<Key> KeyPressed;
    const FocusPause& Pause() const { return pause_; }

    /// The game's key for an SDL scancode; `Key::None` for keys it does not know.
    static Key KeyFromScancode(int scancode);

private:
    void HandleWindowEvent(int kind);
    void Pointer(int kind, int pointerId, Vec2 position);
    int FingerPointer(std::int64_t finger, bool release);
    void ReleasePointers();

    Input& input_;
    std::uint32_t windowId_;
    std::function<PointerMapping()> mapping_;
    FocusPause pause_;
    std::map<std::int64_t, int> fingers_;
    std::map<int, Vec2> downPointers_;
    bool quit_ = false;
};

}  // namespace platform
