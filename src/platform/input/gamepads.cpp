/*
 * Keeps every attached game controller open and answers queries from the one in use. Each
 * `ProcessInput` refreshes SDL's state, lets `Scan` drop gone controllers and open new ones, then
 * has `Read` sample each pad; a pad that shows activity becomes the one in use. `inUse_` holds an
 * instance id, not a pointer, because `pads_` grows and shrinks. The queries look that id up and
 * answer false, zero or null when no pad has it.
 */
#include "platform/input/gamepads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"

namespace platform {
namespace {

// Indexed by `Button`, so the order here must match that enum, and a button added there needs its
// entry at the same place.
constexpr SDL_GameControllerButton kSdlButtons[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    // SDL's axes run from -32768 to 32767, so the clamp trims the lowest value to -1. With the
    // dead zone at 0.2, a travel of 0.6 then reads (0.6 - 0.2) / 0.8 = 0.5.
    const float value = std::clamp(SDL_GameControllerGetAxis(controller, axis) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(value) < Gamepads::kDeadZone) return 0.0f;
    // The travel past the dead zone spans the whole range, so slow aiming starts at zero.
    return std::copysign((std::fabs(value) - Gamepads::kDeadZone) / (1.0f - Gamepads::kDeadZone), value);
}

}  // namespace

Gamepads::Gamepads(World&) {}

Gamepads::~Gamepads() {
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::EnsureStarted() {
    if (startAttempted_) return started_;
    startAttempted_ = true;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) Log::Warning(std::string("Game controllers are unavailable: ") + SDL_GetError());
    return started_;
}

void Gamepads::ProcessInput() {
    if (!EnsureStarted()) return;
    SDL_GameControllerUpdate();
    Scan();
    for (Pad& pad : pads_) {
        bool active = false;
        Read(pad, active);
        // When several pads are active in one step, the last in `pads_` wins.
        if (active) inUse_ = pad.instance;
    }
}

void Gamepads::Scan() {
    std::erase_if(pads_, [this](Pad& pad) {
        if (SDL_GameControllerGetAttached(pad.controller)) return false;
        Log::Info("Game controller " + std::to_string(pad.instance) + " is gone");
        SDL_GameControllerClose(pad.controller);
        if (inUse_ == pad.instance) inUse_ = -1;
        return true;
    });
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) continue;
        // The device index can shift as controllers come and go; the instance id stays the same
        // while one is attached, so it tells whether a pad is already open.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        const bool known =
            std::any_of(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.instance == id; });
        if (known) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (controller == nullptr) continue;
        const char* name = SDL_GameControllerName(controller);
        Log::Info("Game controller " + std::to_string(id) + " attached: " + (name != nullptr ? name : "?"));
        pads_.push_back({controller, id, {}, {}, {}});
        // The newest controller is the one about to be used.
        inUse_ = id;
    }
}

void Gamepads::Read(Pad& pad, bool& active) {
    for (int i = 0; i < static_cast<int>(Button::Count); ++i) {
        const bool held = SDL_GameControllerGetButton(pad.controller, kSdlButtons[i]) == 1;
        // Must come before `held` is overwritten: it still has the previous step's state, which
        // makes this true only in the step the button goes down.
        pad.pressed[i] = held && !pad.held[i];
        pad.held[i] = held;
        // Only a fresh press counts, so a button merely kept down does not take over from another
        // pad; a stick off centre counts in every step.
        active = active || pad.pressed[i];
    }
    // SDL's vertical axis grows downwards, hence the minus for y up.
    pad.stick = {Axis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX),
                 -Axis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY)};
    active = active || pad.stick.x != 0.0f || pad.stick.y != 0.0f;
}

const Gamepads::Pad* Gamepads::Current() const {
    for (const Pad& pad : pads_) {
        if (pad.instance == inUse_) return &pad;
    }
    return nullptr;
}

_SDL_GameController* Gamepads::InUse() const {
    const Pad* pad = Current();
    return pad != nullptr ? pad->controller : nullptr;
}

bool Gamepads::Held(Button button) const {
    const Pad* pad = Current();
    return pad != nullptr && pad->held[static_cast<int>(button)];
}

bool Gamepads::Pressed(Button button) const {
    const Pad* pad = Current();
    return pad != nullptr && pad->pressed[static_cast<int>(button)];
}

Vec2 Gamepads::LeftStick() const {
    const Pad* pad = Current();
    return pad != nullptr ? pad->stick : Vec2{};
}

}  // namespace platform
