/*
 * Starts SDL's video once and judges by the driver SDL chose whether a real display is there. The
 * constructor does all the work and leaves either availability or a reason; the destructor gives
 * back the hold on video.
 */
#include "platform/input/display_probe.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string_view>

#include "platform/input/window.h"

namespace platform {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

DisplayProbe::DisplayProbe() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Without a session there is nothing to try (and SDL's Wayland probe would only complain).
    if ((asked == nullptr || *asked == '\0') && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        reason_ = "no X11 or Wayland session: DISPLAY and WAYLAND_DISPLAY are not set";
        return;
    }
    if (!Window::StartVideo(&reason_)) return;
    // Set even if the driver is rejected below, since the start must be matched by a quit either
    // way.
    holdsVideo_ = true;
    const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const bool headlessDriver = driver == "offscreen" || driver == "dummy";
    // With SDL_VIDEODRIVER set to "dummy", the dummy driver counts as available.
    const bool askedFor = asked != nullptr && driver == asked;
    available_ = !headlessDriver || askedFor;
    if (!available_)
        reason_ = "no X11 or Wayland display (SDL fell back to its '" + std::string(driver) + "' driver)";
}

DisplayProbe::~DisplayProbe() {
    if (holdsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace platform
