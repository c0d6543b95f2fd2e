#pragma once

#include <string>

#include "platform/math/vec2.h"

namespace Core::Replays {

/// One step of the player's input as it reaches the game's aiming: the slingshot's drag
/// (begin, a move to a point, end) or the bastion shot's press, move and release. Points are
/// on the plane of play (world x and y), so the same input aims the same in any window.
struct PlayerInput {
    enum class Kind { DragBegin, Drag, DragEnd, AimDown, AimMove, AimUp };

    Kind kind = Kind::Drag;
    platform::Vec2 point;

    /// Whether this kind carries a point.
    static bool HasPoint(Kind kind);
    /// The kind's name in a replay file ("drag-begin", "drag", "drag-end", "aim-down",
    /// "aim-move", "aim-up").
    static const char* Name(Kind kind);
    /// The kind of a name; false when it names none.
    static bool Parse(const std::string& name, Kind& kind);
};

}  // namespace Core::Replays
