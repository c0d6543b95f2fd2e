#pragma once

namespace platform {

/// A source of elapsed real time, in seconds from an arbitrary origin.
class IClock {
public:
    virtual ~IClock() = default;
    virtual double NowSeconds() const = 0;
};

}  // namespace platform
