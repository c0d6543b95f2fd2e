#include "core/ui/screens/game/ui_game_screen.h"

#include <utility>

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::UIGameScreen, "UIGameScreen")

namespace Core::UI::Screens::Game {

// No authored fields yet: the inputs and displays are registered here when they are added.
void UIGameScreen::Reflect(platform::TypeBuilder<UIGameScreen>&) {}

void UIGameScreen::Initialize(platform::Ref<platform::Camera> camera) {
    _camera = std::move(camera);
}

}  // namespace Core::UI::Screens::Game
