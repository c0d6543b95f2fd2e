/*
 * Hands one scene camera to the game screen's inputs and displays, and writes the level label.
 * Authored parts reached through references may be absent, in which case setup and the label skip
 * them. `LauncherInput` is the exception, because it must return a reference.
 */
#include "core/ui/screens/game/ui_game_screen.h"

#include <utility>

#include "core/teams/player/player_bastion_shoot_slingshot_input.h"
#include "core/ui/screens/game/bastion_health/bastion_health_display.h"
#include "core/ui/screens/game/points_score_display.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Game::UIGameScreen, "UIGameScreen")

namespace Core::UI::Screens::Game {

void UIGameScreen::Reflect(platform::TypeBuilder<UIGameScreen>& type) {
    type.Field("_launcherInput", &UIGameScreen::_launcherInput)
        .Field("_bastionShootSlingshotInput", &UIGameScreen::_bastionShootSlingshotInput)
        .Field("_battleDisplays", &UIGameScreen::_battleDisplays)
        .Field("_pointsScoreDisplay", &UIGameScreen::_pointsScoreDisplay)
        .Field("_bastionHealthDisplay", &UIGameScreen::_bastionHealthDisplay)
        .Field("_levelText", &UIGameScreen::_levelText);
}

void UIGameScreen::Initialize(platform::Ref<platform::Camera> camera) {
    _camera = std::move(camera);
    // The parts receive the member, since the parameter has already been moved from.
    if (LauncherTouchInput* input = _launcherInput.Get()) input->Initialize(_camera);
    if (auto* input = _bastionShootSlingshotInput.Get()) input->Initialize(_camera);
    // Held by value, so unlike its neighbours it needs no presence check.
    _battleDisplays.Initialize(_camera);
    if (auto* score = _pointsScoreDisplay.Get()) score->Initialize(_camera);
    if (auto* health = _bastionHealthDisplay.Get()) health->Initialize(_camera);
}

void UIGameScreen::ShowLevel(int levelIndex) {
    // Index 0 reads "Level 1"; without a label the call does nothing.
    if (platform::Text* text = _levelText.Get()) text->SetText("Level " + std::to_string(levelIndex + 1));
}

std::string UIGameScreen::LevelText() const {
    const platform::Text* text = _levelText.Get();
    return text != nullptr ? text->GetText() : std::string();
}

BallSystem::Launch::ILauncherInput& UIGameScreen::LauncherInput() const {
    // Call this only when the input is authored: `Value` throws on an empty reference instead of
    // giving a null to test.
    return _launcherInput.Value();
}

}  // namespace Core::UI::Screens::Game
