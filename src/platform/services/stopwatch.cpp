/*
 * Sums finished intervals in accumulated_ and adds the open one while running, so 2 s, a pause and
 * 3 s more read as 5 s.
 */
#include "platform/services/stopwatch.h"

namespace platform {

void Stopwatch::Start() {
    if (running_) return;
    startedAt_ = clock_->NowSeconds();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    accumulated_ += clock_->NowSeconds() - startedAt_;
    running_ = false;
}

void Stopwatch::Reset() {
    accumulated_ = 0.0;
    running_ = false;
}

void Stopwatch::Restart() {
    // Must come first: it clears running_, without which Start would return early.
    Reset();
    Start();
}

double Stopwatch::ElapsedSeconds() const {
    return running_ ? accumulated_ + (clock_->NowSeconds() - startedAt_) : accumulated_;
}

}  // namespace platform
