#pragma once

#include <string>

#include "core/ui/screens/button_links.h"
#include "core/ui/screens/ui_screen.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/ui/button.h"

namespace Core::UI::Screens::Pause {

/// The overlay over the game while it is paused: resume, restart the level, the level map,
/// the settings, quit. It only says which button was pressed; the game's menus act on it.
class UIPauseScreen : public UIScreen {
public:
    static void Reflect(platform::TypeBuilder<UIPauseScreen>& type);
    std::string TypeName() const override { return "UIPauseScreen"; }

    platform::Event<> ResumePressed;
    platform::Event<> RestartPressed;
    platform::Event<> LevelsPressed;
    platform::Event<> SettingsPressed;
    platform::Event<> QuitPressed;

    void Awake() override;
    void OnDestroy() override;

private:
    platform::Ref<platform::Button> _resumeButton;
    platform::Ref<platform::Button> _restartButton;
    platform::Ref<platform::Button> _levelsButton;
    platform::Ref<platform::Button> _settingsButton;
    platform::Ref<platform::Button> _quitButton;
    ButtonLinks _links;
};

}  // namespace Core::UI::Screens::Pause
