#pragma once

#include "platform/math/vec2.h"

namespace platform {

enum class PointerEventKind { Down, Move, Up };

/// One raw pointer event from the window (mouse or a finger) or from a bot: the pointer's id
/// (the mouse is 0, each finger its own) and its position in pixels, origin bottom-left.
struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    int pointerId = 0;
    Vec2 position;
};

}  // namespace platform
