#include "core/ui/screens/game/ui_game_screen.h"

#include <utility>

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::UIGameScreen, "UIGameScreen")

namespace Core::UI::Screens::Game {

void UIGameScreen::Reflect(platform::TypeBuilder<UIGameScreen>& type) {
    type.Field("_launcherInput", &UIGameScreen::_launcherInput);
}

void UIGameScreen::Initialize(platform::Ref<platform::Camera> camera) {
    _camera = std::move(camera);
    if (LauncherTouchInput* input = _launcherInput.Get()) input->Initialize(_camera);
}

BallSystem::Launch::ILauncherInput& UIGameScreen::LauncherInput() const {
    return _launcherInput.Value();
}

}  // namespace Core::UI::Screens::Game
