/*
 * Sleeps until deadlines counted from one fixed start, so a late frame is caught up, not carried
 * forward.
 */
#include "app/realtime_pacer.h"

#include <thread>

namespace app {

void RealtimePacer::FrameDone() {
    if (!on_) return;
    ++frames_;
    const auto due = std::chrono::duration<double>(static_cast<double>(frames_) * kFrameSeconds);
    std::this_thread::sleep_until(start_ + std::chrono::duration_cast<Clock::duration>(due));
}

}  // namespace app
