/*
 * Gives the steady clock's time since its epoch in fractional seconds; only differences between
 * two readings carry meaning.
 */
#include "platform/services/steady_clock.h"

#include <chrono>

namespace platform {

double SteadyClock::NowSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const SteadyClock& SteadyClock::Shared() {
    static const SteadyClock clock;
    return clock;
}

}  // namespace platform
