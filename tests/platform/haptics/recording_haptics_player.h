#pragma once

#include <vector>

#include "platform/haptics/constant_vibration.h"
#include "platform/haptics/haptics_player.h"

namespace platform {

/// Keeps every vibration asked for, as asked (not clamped); for tests of game code.
class RecordingHapticsPlayer : public IHapticsPlayer {
public:
    void PlayConstant(float amplitude, float frequency, float duration) override {
        plays_.push_back({amplitude, frequency, duration});
    }
    const std::vector<ConstantVibration>& Plays() const { return plays_; }
    void Clear() { plays_.clear(); }

private:
    std::vector<ConstantVibration> plays_;
};

}  // namespace platform
