#pragma once

#include "platform/haptics/haptics_player.h"

namespace Core::Settings {

class GameSettings;

/// The device's vibrations as the player's settings allow: passed on while vibration is on.
class SettingsHapticsPlayer : public platform::IHapticsPlayer {
public:
    /// Both must outlive this object; `device` may be none.
    SettingsHapticsPlayer(const GameSettings& settings, platform::IHapticsPlayer* device)
        : _settings(&settings), _device(device) {}

    void PlayConstant(float amplitude, float frequency, float duration) override;

private:
    const GameSettings* _settings;
    platform::IHapticsPlayer* _device;
};

}  // namespace Core::Settings
