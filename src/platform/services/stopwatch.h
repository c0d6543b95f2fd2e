#pragma once

#include "platform/services/clock.h"

namespace platform {

/// Measures elapsed time over one or more running intervals, read from a clock. It starts
/// stopped at zero; `Start` resumes, `Stop` pauses, `Reset` stops and clears, `Restart` clears
/// and starts. The clock must outlive the stopwatch.
class Stopwatch {
public:
    explicit Stopwatch(const IClock& clock) : clock_(&clock) {}

    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return running_; }
    /// Total time of every running interval so far, the current one included.
    double ElapsedSeconds() const;

private:
    const IClock* clock_;
    double accumulated_ = 0.0;
    double startedAt_ = 0.0;
    bool running_ = false;
};

}  // namespace platform
