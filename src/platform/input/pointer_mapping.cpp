/*
 * Scales pointer positions to drawable pixels and flips them vertically.
 */
#include "platform/input/pointer_mapping.h"

#include <algorithm>

namespace platform {

Vec2 PointerMapping::FromMouse(int x, int y) const {
    const float sx = window.width > 0 ? static_cast<float>(drawable.width) / window.width : 1.0f;
    const float sy = window.height > 0 ? static_cast<float>(drawable.height) / window.height : 1.0f;
    // With a window 100 high and a drawable 200 high, y = 0 gives (100 - 0.5) * 2 = 199, the
    // middle of the top point.
    return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(window.height - y) - 0.5f) * sy};
}

Vec2 PointerMapping::FromTouch(float x, float y) const {
    return {std::clamp(x, 0.0f, 1.0f) * drawable.width, (1.0f - std::clamp(y, 0.0f, 1.0f)) * drawable.height};
}

}  // namespace platform
