/*
 * Translates input kinds to and from their replay-file names through one shared table, so both
 * directions agree, and tells which kinds carry a point.
 */
#include "core/replays/player_input.h"

#include <array>
#include <utility>

namespace Core::Replays {

namespace {

constexpr std::array<std::pair<PlayerInput::Kind, const char*>, 6> kNames{{
    {PlayerInput::Kind::DragBegin, "drag-begin"},
    {PlayerInput::Kind::Drag, "drag"},
    {PlayerInput::Kind::DragEnd, "drag-end"},
    {PlayerInput::Kind::AimDown, "aim-down"},
    {PlayerInput::Kind::AimMove, "aim-move"},
    {PlayerInput::Kind::AimUp, "aim-up"},
}};

}  // namespace

bool PlayerInput::HasPoint(Kind kind) {
    return kind == Kind::Drag || kind == Kind::AimDown || kind == Kind::AimMove;
}

const char* PlayerInput::Name(Kind kind) {
    for (const auto& [k, name] : kNames) {
        if (k == kind) return name;
    }
    // Reached only by a kind missing from the table; `Parse` does not take "?" back.
    return "?";
}

bool PlayerInput::Parse(const std::string& name, Kind& kind) {
    for (const auto& [k, n] : kNames) {
        if (name == n) {
            kind = k;
            return true;
        }
    }
    // `kind` keeps its old value here, so check the result before using it.
    return false;
}

}  // namespace Core::Replays
