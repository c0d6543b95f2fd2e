#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace platform {

/// Sprite names the renderer draws by itself, without a file: images and particles may name
/// them where they would otherwise name a PNG under the content root.
inline constexpr std::array<std::string_view, 5> kBuiltInSprites{"square", "rounded", "circle", "ring",
                                                                 "soft"};

/// Whether `name` is one of the built-in sprites rather than a file.
inline bool IsBuiltInSprite(std::string_view name) {
    return std::find(kBuiltInSprites.begin(), kBuiltInSprites.end(), name) != kBuiltInSprites.end();
}

}  // namespace platform
