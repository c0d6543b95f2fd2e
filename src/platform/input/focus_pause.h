#pragma once

#include "platform/time/game_time.h"

namespace platform {

/// Pauses the game while its window is minimised or out of focus: the time scale drops to 0
/// and the scale it had is put back when the window is in use again.
class FocusPause {
public:
    explicit FocusPause(GameTime& time) : time_(&time) {}

    void SetFocused(bool focused);
    void SetMinimised(bool minimised);
    bool Paused() const { return paused_; }

private:
    void Apply();

    GameTime* time_;
    bool focused_ = true;
    bool minimised_ = false;
    bool paused_ = false;
    float savedScale_ = 1.0f;
};

}  // namespace platform
