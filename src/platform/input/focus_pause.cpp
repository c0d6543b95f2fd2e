/*
 * Combines focus and minimised state into one pause that sets the time scale.
 */
#include "platform/input/focus_pause.h"

namespace platform {

void FocusPause::SetFocused(bool focused) {
    focused_ = focused;
    Apply();
}

void FocusPause::SetMinimised(bool minimised) {
    minimised_ = minimised;
    Apply();
}

void FocusPause::Apply() {
    const bool away = !focused_ || minimised_;
    // Acts on changes only: saving again while paused would overwrite the saved scale with 0.
    if (away == paused_) return;
    paused_ = away;
    if (away) {
        savedScale_ = time_->timeScale;
        time_->timeScale = 0.0f;
    } else {
        time_->timeScale = savedScale_;
    }
}

}  // namespace platform
