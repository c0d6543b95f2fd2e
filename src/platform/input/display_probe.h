#pragma once

#include <string>

namespace platform {

/// Finds out whether a real display (X11 or Wayland) can be opened, and keeps SDL's video
/// started while it lives, so that the window opened next does not start it again (on X11 that
/// is a second connection to the server and its set-up, tens of milliseconds). The offscreen
/// and dummy video drivers count only when asked for through SDL_VIDEODRIVER.
class DisplayProbe {
public:
    DisplayProbe();
    /// Lets go of SDL's video; a window still open keeps its own hold.
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    bool Available() const { return available_; }
    /// Why no display can be opened; empty when one can.
    const std::string& Reason() const { return reason_; }

private:
    bool available_ = false;
    bool holdsVideo_ = false;
    std::string reason_;
};

}  // namespace platform
