/*
 * Reads the vibration setting at every call, so a change counts from the next vibration without
 * any notification.
 */
#include "core/settings/settings_haptics_player.h"

#include "core/settings/game_settings.h"

namespace Core::Settings {

void SettingsHapticsPlayer::PlayConstant(float amplitude, float frequency, float duration) {
    if (_device == nullptr || !_settings->Vibration()) return;
    _device->PlayConstant(amplitude, frequency, duration);
}

}  // namespace Core::Settings
