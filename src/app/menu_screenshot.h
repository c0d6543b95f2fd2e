#pragma once

#include <string>
#include <vector>

#include "platform/render/pixel_buffer.h"

namespace app {

class AppServices;

/// Pictures of the game's menus as the player sees them: the game on the level asked for (or
/// the saved one), paused, with the pause overlay, the settings or the level map over it.
class MenuScreenshot {
public:
    /// "pause", "settings", "levels".
    static const std::vector<std::string>& Screens();
    static bool IsMenu(const std::string& screen);

    /// Draws `screen` at `width`x`height`; `level` tells the level under it (zero-based).
    static platform::PixelBuffer Shoot(AppServices& services, const std::string& screen, int width,
                                       int height, const std::string& fontDir, int& level);
};

}  // namespace app
