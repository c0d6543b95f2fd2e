/*
 * Turns a requested vibration into a timed rumble of a game controller's two motors.
 * `PlayConstant` clamps the request, maps it to motor strengths, starts SDL's controller support
 * on first need and picks the controller: the source's if it gives one, else one opened here. An
 * accepted rumble leaves its instance id and end time behind; `EndFrame` compares that time with
 * the clock and sends a zero rumble once it has passed.
 */
#include "platform/haptics/sdl_haptics_player.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"

namespace platform {
namespace {

// The clamp keeps the rounded value within 16 bits: 0.5 gives 32768, and anything from 1 up gives
// 65535.
std::uint16_t ToStrength(float fraction) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 65535.0f));
}

}  // namespace

SdlHapticsPlayer::SdlHapticsPlayer(const IClock& clock) : clock_(&clock) {}

// The controller is closed before its subsystem quits, and only the one opened here; one from the
// source is not owned.
SdlHapticsPlayer::~SdlHapticsPlayer() {
    if (controller_ != nullptr) {
        if (rumbling_) SDL_GameControllerRumble(controller_, 0, 0, 0);
        SDL_GameControllerClose(controller_);
    }
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlHapticsPlayer::MotorStrengths SdlHapticsPlayer::ToMotors(const ConstantVibration& clamped) {
    // With amplitude 0.8 and frequency 0.75, low is 0.8 * 0.5 = 0.4 (26214) and high is 0.8 * 1 =
    // 0.8 (52428).
    float low = clamped.amplitude * std::min(1.0f, 2.0f * (1.0f - clamped.frequency));
    float high = clamped.amplitude * std::min(1.0f, 2.0f * clamped.frequency);
    return {ToStrength(low), ToStrength(high)};
}

void SdlHapticsPlayer::PlayConstant(float amplitude, float frequency, float duration) {
    ConstantVibration vibration = ConstantVibration{amplitude, frequency, duration}.Clamped();
    float seconds = std::min(vibration.duration, kMaxDurationSeconds);
    // Rounding can give 0: 0.0004 s becomes 0 ms and is dropped below.
    auto milliseconds = static_cast<Uint32>(std::lround(seconds * 1000.0f));
    MotorStrengths motors = ToMotors(vibration);
    // SDL takes a rumble of no duration as one without end; a silent one has nothing to play.
    if (milliseconds == 0 || (motors.low == 0 && motors.high == 0)) return;
    if (!EnsureStarted()) return;
    SDL_GameController* controller = source_ ? source_() : nullptr;
    if (controller == nullptr) controller = AttachedController();
    if (controller == nullptr) return;
    // A controller without motors refuses; there is nothing else to do about it.
    if (SDL_GameControllerRumble(controller, motors.low, motors.high, milliseconds) != 0) return;
    rumbling_ = true;
    rumbleInstance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    rumbleEndsAt_ = clock_->NowSeconds() + milliseconds / 1000.0;
}

void SdlHapticsPlayer::EndFrame() {
    if (!rumbling_ || clock_->NowSeconds() < rumbleEndsAt_) return;
    rumbling_ = false;
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(rumbleInstance_);
    if (controller != nullptr && SDL_GameControllerGetAttached(controller)) {
        SDL_GameControllerRumble(controller, 0, 0, 0);
    }
}

bool SdlHapticsPlayer::EnsureStarted() {
    // SDL is asked once; a failure is remembered, so later vibrations return early and the warning
    // is logged a single time.
    if (startAttempted_) return started_;
    startAttempted_ = true;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_)
        Log::Warning(std::string("Vibration is off: game controllers are unavailable: ") + SDL_GetError());
    return started_;
}

SDL_GameController* SdlHapticsPlayer::AttachedController() {
    if (controller_ != nullptr && SDL_GameControllerGetAttached(controller_)) return controller_;
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        rumbling_ = false;
    }
    // Lets SDL notice controllers plugged in since the last look.
    SDL_GameControllerUpdate();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) continue;
        controller_ = SDL_GameControllerOpen(index);
        if (controller_ != nullptr) break;
    }
    return controller_;
}

}  // namespace platform
