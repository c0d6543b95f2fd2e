#pragma once

#include "core/replays/player_input.h"
#include "platform/base/event.h"

namespace platform {
class World;
}

namespace Core::Replays {

/// Where the player's aiming inputs tell what reached them, in game coordinates, and where a
/// replay shuts the screen's pointer out of them (`world.Service<PlayerInputChannel>()`).
class PlayerInputChannel {
public:
    explicit PlayerInputChannel(platform::World&) {}

    /// Raised by the slingshot's and the bastion shot's input for each step that reached them.
    platform::Event<const PlayerInput&> Reached;

    /// While set, the aiming inputs ignore the screen's pointer events: a replay plays its own.
    void SetScreenPointerBlocked(bool blocked) { _screenPointerBlocked = blocked; }
    bool ScreenPointerBlocked() const { return _screenPointerBlocked; }

    void Raise(const PlayerInput& input) {
        if (!Reached.Empty()) Reached.Raise(input);
    }

private:
    bool _screenPointerBlocked = false;
};

}  // namespace Core::Replays
