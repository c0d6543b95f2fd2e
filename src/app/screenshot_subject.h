#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/fx/fx_player.h"
#include "core/ui/screens/ui_screens.h"

namespace platform {
class World;
}

namespace app {

/// What a screenshot shows besides a level or a content file: one of the game's screens over a
/// small stage, or one effect mid-play on it. Lives as long as the pictured world.
class ScreenshotSubject {
public:
    /// The screens `ShowScreen` knows: "game", "win", "fail", "loading", "debug".
    static const std::vector<std::string>& ScreenNames();

    /// Ground, light and camera for screens and effects to be seen against.
    static void BuildStage(platform::World& world);

    /// Loads the game's screens and the debug overlay from the content root and shows `name`
    /// alone; the debug overlay shows over the game screen.
    void ShowScreen(platform::World& world, const std::string& name);

    /// Loads the effects the game installs and plays `id` in front of the camera.
    void PlayEffect(platform::World& world, const std::string& id);

private:
    std::unique_ptr<Core::UI::Screens::UIScreens> screens_;
    std::unique_ptr<Core::FX::FXPlayer> effects_;
};

}  // namespace app
