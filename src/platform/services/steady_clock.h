#pragma once

#include "platform/services/clock.h"

namespace platform {

/// The machine's monotonic clock: never jumps with changes to the wall clock.
class SteadyClock : public IClock {
public:
    double NowSeconds() const override;
    /// One process-wide instance for those who need no other clock.
    static const SteadyClock& Shared();
};

}  // namespace platform
