/*
 * Builds the screen registry from the authored list and starts the game screen with the camera.
 */
#include "core/ui/screens/ui_screens_installer.h"

#include <utility>

#include "core/ui/screens/game/ui_game_screen.h"

SIEGEBALL_RECORD(Core::UI::Screens::UIScreensInstaller, "UIScreensInstaller")

namespace Core::UI::Screens {

void UIScreensInstaller::Reflect(platform::TypeBuilder<UIScreensInstaller>& type) {
    type.Field("_uiScreens", &UIScreensInstaller::_uiScreens);
}

std::unique_ptr<UIScreens> UIScreensInstaller::Create(platform::Ref<platform::Camera> camera) const {
    auto screens = std::make_unique<UIScreens>(_uiScreens);
    // If either step throws, the unique_ptr frees whatever registry was built, and its destructor
    // detaches the screens.
    screens->GetScreen<Game::UIGameScreen>().Initialize(std::move(camera));
    return screens;
}

}  // namespace Core::UI::Screens
