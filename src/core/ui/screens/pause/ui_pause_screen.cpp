/*
 * Turns each press of a pause-menu button into the matching event and leaves the reaction to
 * whoever subscribed. Awake makes the links and OnDestroy drops them. Every handler captures
 * `this`, so a link left on a button could call into a screen that no longer exists.
 */
#include "core/ui/screens/pause/ui_pause_screen.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Pause::UIPauseScreen, "UIPauseScreen")

namespace Core::UI::Screens::Pause {

void UIPauseScreen::Reflect(platform::TypeBuilder<UIPauseScreen>& type) {
    type.Field("_resumeButton", &UIPauseScreen::_resumeButton)
        .Field("_restartButton", &UIPauseScreen::_restartButton)
        .Field("_levelsButton", &UIPauseScreen::_levelsButton)
        .Field("_settingsButton", &UIPauseScreen::_settingsButton)
        .Field("_quitButton", &UIPauseScreen::_quitButton);
}

void UIPauseScreen::Awake() {
    _links.Link(_resumeButton, [this] { ResumePressed.Raise(); });
    _links.Link(_restartButton, [this] { RestartPressed.Raise(); });
    _links.Link(_levelsButton, [this] { LevelsPressed.Raise(); });
    _links.Link(_settingsButton, [this] { SettingsPressed.Raise(); });
    _links.Link(_quitButton, [this] { QuitPressed.Raise(); });
}

void UIPauseScreen::OnDestroy() {
    _links.Clear();
}

}  // namespace Core::UI::Screens::Pause
