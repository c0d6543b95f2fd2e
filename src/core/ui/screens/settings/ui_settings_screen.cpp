/*
 * Keeps the sliders, switches and labels in step with one bound GameSettings. Controls write
 * straight to the settings and never touch the labels; when the settings raise Changed, Refresh
 * reads every value back. Awake connects the controls, while Bind chooses the settings, and until
 * then a switch press throws but a slider move is ignored.
 */
#include "core/ui/screens/settings/ui_settings_screen.h"

#include <cmath>

#include "core/settings/game_settings.h"
#include "platform/base/error.h"

SIEGEBALL_COMPONENT(Core::UI::Screens::Settings::UISettingsScreen, "UISettingsScreen")

namespace Core::UI::Screens::Settings {
namespace {

std::string Percent(const char* what, int value) {
    return std::string(what) + ": " + std::to_string(value) + " %";
}

}  // namespace

void UISettingsScreen::Reflect(platform::TypeBuilder<UISettingsScreen>& type) {
    type.Field("_soundSlider", &UISettingsScreen::_soundSlider)
        .Field("_musicSlider", &UISettingsScreen::_musicSlider)
        .Field("_soundLabel", &UISettingsScreen::_soundLabel)
        .Field("_musicLabel", &UISettingsScreen::_musicLabel)
        .Field("_vibrationButton", &UISettingsScreen::_vibrationButton)
        .Field("_vibrationLabel", &UISettingsScreen::_vibrationLabel)
        .Field("_fullscreenButton", &UISettingsScreen::_fullscreenButton)
        .Field("_fullscreenLabel", &UISettingsScreen::_fullscreenLabel)
        .Field("_debugBarButton", &UISettingsScreen::_debugBarButton)
        .Field("_debugBarLabel", &UISettingsScreen::_debugBarLabel)
        .Field("_backButton", &UISettingsScreen::_backButton);
}

void UISettingsScreen::Awake() {
    // The new state is the opposite of what the settings hold, not of what the label says, so a
    // stale label cannot make a press go the wrong way.
    _links.Link(_vibrationButton, [this] { Bound().SetVibration(!Bound().Vibration()); });
    _links.Link(_fullscreenButton, [this] { Bound().SetFullscreen(!Bound().Fullscreen()); });
    _links.Link(_debugBarButton, [this] { Bound().SetDebugBar(!Bound().DebugBar()); });
    _links.Link(_backButton, [this] { BackPressed.Raise(); });
    // The slider reports a float and the volume is a whole number, so it is rounded to the
    // nearest: 49.6 gives 50, where a bare cast would give 49.
    _soundToken = _soundSlider.Value().ValueChanged.Subscribe([this](float value) {
        if (_settings != nullptr) _settings->SetSoundVolume(static_cast<int>(std::lround(value)));
    });
    _musicToken = _musicSlider.Value().ValueChanged.Subscribe([this](float value) {
        if (_settings != nullptr) _settings->SetMusicVolume(static_cast<int>(std::lround(value)));
    });
}

void UISettingsScreen::OnDestroy() {
    _links.Clear();
    // The slider may already be gone at this point, in which case there is nothing to unsubscribe
    // from.
    if (platform::Slider* slider = _soundSlider.Get()) slider->ValueChanged.Unsubscribe(_soundToken);
    if (platform::Slider* slider = _musicSlider.Get()) slider->ValueChanged.Unsubscribe(_musicToken);
    _soundToken = _musicToken = 0;
    Unbind();
}

void UISettingsScreen::Bind(Core::Settings::GameSettings& settings) {
    // Drops the previous subscription first; otherwise the former settings would go on refreshing
    // this screen, and binding the same object twice would refresh it twice per change.
    Unbind();
    _settings = &settings;
    _changedToken = settings.Changed.Subscribe([this] { Refresh(); });
    Refresh();
}

void UISettingsScreen::Unbind() {
    // This reaches into the bound settings, so they must still be alive here. Clearing the pointer
    // afterwards makes a second call do nothing.
    if (_settings != nullptr) _settings->Changed.Unsubscribe(_changedToken);
    _settings = nullptr;
    _changedToken = 0;
}

Core::Settings::GameSettings& UISettingsScreen::Bound() const {
    if (_settings == nullptr) throw platform::NullReferenceError();
    return *_settings;
}

void UISettingsScreen::Refresh() {
    const Core::Settings::GameSettings& settings = Bound();
    // Both sliders are set silently, because a notification would run the handlers from Awake and
    // write to the settings while they are being shown.
    _soundSlider.Value().SetValueWithoutNotify(static_cast<float>(settings.SoundVolume()));
    _musicSlider.Value().SetValueWithoutNotify(static_cast<float>(settings.MusicVolume()));
    _soundLabel.Value().SetText(Percent("Sound volume", settings.SoundVolume()) +
                                (settings.Muted() ? " (muted)" : ""));
    _musicLabel.Value().SetText(Percent("Music volume", settings.MusicVolume()));
    _vibrationLabel.Value().SetText(std::string("Vibration: ") + (settings.Vibration() ? "On" : "Off"));
    _fullscreenLabel.Value().SetText(std::string("Fullscreen: ") + (settings.Fullscreen() ? "On" : "Off"));
    _debugBarLabel.Value().SetText(std::string("Debug bar: ") + (settings.DebugBar() ? "Shown" : "Hidden"));
}

}  // namespace Core::UI::Screens::Settings
