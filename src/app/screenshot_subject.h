#pragma once

#include <cstdint>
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

    /// The throw field template at `field` with the game screen over it, seen whole, and the
    /// player's ball thrown into it from the slingshot's place toward a drag point drawn from
    /// `seed`: every point it collects sends an icon flying to the score.
    void ThrowIntoField(platform::World& world, const std::string& field, std::uint64_t seed);

private:
    struct Throw;

    void LoadEffects(platform::World& world);

    std::unique_ptr<Core::UI::Screens::UIScreens> screens_;
    std::shared_ptr<Throw> throw_;
    std::unique_ptr<Core::FX::FXPlayer> effects_;
};

}  // namespace app
