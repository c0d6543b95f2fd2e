#pragma once

#include <array>
#include <vector>

#include "platform/base/event.h"
#include "platform/input/key.h"
#include "platform/math/vec2.h"
#include "platform/scene/world_system.h"
#include "platform/ui/pointer_event.h"

namespace platform {

class World;

/// The input of one world: pointer events (from the window, or pushed by code such as a bot)
/// and the keyboard. Pointer events wait in a queue and go to the UI event system in the
/// next frame's input step, in the order they came, whatever their source. Headless runs use
/// it the same way; only the window feeds it from SDL. `world.Service<Input>()`.
class Input : public WorldSystem {
public:
    explicit Input(World& world);

    /// Queues a pointer event (pixels, origin bottom-left) for the next input step.
    void PushPointer(const PointerEvent& event);
    /// Down, move to `to` in `steps` moves, up: a tap or a drag for code that plays the game.
    void PushTap(Vec2 position, int pointerId = 0);
    void PushDrag(Vec2 from, Vec2 to, int steps, int pointerId = 0);
    /// Events queued and not yet delivered.
    std::size_t PendingPointerEvents() const { return pending_.size(); }

    /// Records a key going down or up; it shows in the next input step.
    void SetKey(Key key, bool down);
    /// Whether the key is held.
    bool GetKey(Key key) const;
    /// Whether the key went down (or up) since the previous frame.
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    /// Lets every key go (when the window loses focus).
    void ReleaseAllKeys();

    /// Queues a release of every pointer that is down, where the pointer last was: a press or
    /// a drag in progress is let go as if the finger had lifted.
    void ReleaseAllPointers();

    /// The window's focus, as the window reports it; `FocusChanged` is raised on each change.
    void SetFocused(bool focused);
    bool HasFocus() const { return focused_; }
    Event<bool> FocusChanged;

    /// Where the last pointer event was, and whether the mouse or any finger is down.
    Vec2 PointerPosition() const { return pointerPosition_; }
    bool AnyPointerDown() const { return !downPointers_.empty(); }

    /// Raised for every pointer event as it is delivered, before the UI sees it.
    Event<const PointerEvent&> PointerDelivered;

    void ProcessInput() override;
    void EndFrame() override;

private:
    struct KeyChange {
        Key key;
        bool down;
    };
    static int Index(Key key) { return static_cast<int>(key); }

    World& world_;
    std::vector<PointerEvent> pending_;
    std::vector<KeyChange> keyChanges_;
    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> pressed_{};
    std::array<bool, kKeyCount> released_{};
    std::vector<int> downPointers_;
    Vec2 pointerPosition_;
    bool focused_ = true;
};

}  // namespace platform
