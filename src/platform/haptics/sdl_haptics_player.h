#pragma once

#include <functional>

#include <cstdint>

#include "platform/haptics/constant_vibration.h"
#include "platform/haptics/haptics_player.h"
#include "platform/scene/world_system.h"
#include "platform/services/clock.h"
#include "platform/services/steady_clock.h"

struct _SDL_GameController;

namespace platform {

/// Vibrations as rumble of the first attached game controller; without one it does nothing.
/// SDL's game-controller support is started on the first vibration (never SDL's video), and
/// controllers plugged in or out later are noticed at the next vibration. Add it to the world
/// as a system so that a rumble ends on time also where nothing pumps SDL events (headless
/// runs).
class SdlHapticsPlayer : public IHapticsPlayer, public WorldSystem {
public:
    /// Controllers take rumbles of at most this long.
    static constexpr float kMaxDurationSeconds = 65.535f;

    struct MotorStrengths {
        std::uint16_t low = 0;   ///< the heavy, low-frequency motor
        std::uint16_t high = 0;  ///< the light, high-frequency motor
        bool operator==(const MotorStrengths&) const = default;
    };

    /// `clock` times the end of each rumble; it must outlive the player.
    explicit SdlHapticsPlayer(const IClock& clock = SteadyClock::Shared());
    ~SdlHapticsPlayer() override;
    SdlHapticsPlayer(const SdlHapticsPlayer&) = delete;
    SdlHapticsPlayer& operator=(const SdlHapticsPlayer&) = delete;

    void PlayConstant(float amplitude, float frequency, float duration) override;
    /// Where vibrations go first: the controller this returns (the one in use), while it
    /// returns one; the player does not close it. Without a source, or when it returns none,
    /// the first attached controller.
    void SetControllerSource(std::function<_SDL_GameController*()> source) { source_ = std::move(source); }
    /// Stops a rumble whose time is up.
    void EndFrame() override;

    /// How a clamped vibration drives the two motors: frequency cross-fades from the low
    /// motor alone (0) through both at full amplitude (0.5) to the high motor alone (1).
    static MotorStrengths ToMotors(const ConstantVibration& clamped);

private:
    bool EnsureStarted();
    _SDL_GameController* AttachedController();

    const IClock* clock_;
    bool startAttempted_ = false;
    bool started_ = false;
    _SDL_GameController* controller_ = nullptr;
    std::function<_SDL_GameController*()> source_;
    /// The controller of the rumble playing, by SDL's instance id (it may close meanwhile).
    std::int32_t rumbleInstance_ = -1;
    double rumbleEndsAt_ = 0.0;
    bool rumbling_ = false;
};

}  // namespace platform
