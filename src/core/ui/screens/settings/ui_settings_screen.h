#pragma once

#include <string>

#include "core/ui/screens/button_links.h"
#include "core/ui/screens/ui_screen.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace Core::Settings {
class GameSettings;
}

namespace Core::UI::Screens::Settings {

/// The player's settings: two volume sliders (0-100 %) and three switches (vibration,
/// fullscreen, the debug bar). Every change goes to the settings at once; the labels say the
/// value in force.
class UISettingsScreen : public UIScreen {
public:
    static void Reflect(platform::TypeBuilder<UISettingsScreen>& type);
    std::string TypeName() const override { return "UISettingsScreen"; }

    /// The back button was pressed.
    platform::Event<> BackPressed;

    void Awake() override;
    void OnDestroy() override;

    /// Shows and changes these settings from now on; they must outlive the screen.
    void Bind(Core::Settings::GameSettings& settings);
    /// Puts every control and label to the settings' values.
    void Refresh();

private:
    void Unbind();
    Core::Settings::GameSettings& Bound() const;

    platform::Ref<platform::Slider> _soundSlider;
    platform::Ref<platform::Slider> _musicSlider;
    platform::Ref<platform::Text> _soundLabel;
    platform::Ref<platform::Text> _musicLabel;
    platform::Ref<platform::Button> _vibrationButton;
    platform::Ref<platform::Text> _vibrationLabel;
    platform::Ref<platform::Button> _fullscreenButton;
    platform::Ref<platform::Text> _fullscreenLabel;
    platform::Ref<platform::Button> _debugBarButton;
    platform::Ref<platform::Text> _debugBarLabel;
    platform::Ref<platform::Button> _backButton;

    Core::Settings::GameSettings* _settings = nullptr;
    ButtonLinks _links;
    platform::SubscriptionToken _soundToken = 0;
    platform::SubscriptionToken _musicToken = 0;
    platform::SubscriptionToken _changedToken = 0;
};

}  // namespace Core::UI::Screens::Settings
