#pragma once

#include "platform/services/clock.h"

namespace platform {

/// A clock that moves only when told to; for tests of anything that measures real time.
class ManualClock : public IClock {
public:
    double NowSeconds() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

}  // namespace platform
