#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/vec2.h"
#include "platform/scene/world_system.h"

struct _SDL_GameController;

namespace platform {

class World;

/// The game controllers attached to the machine, as one: the state read is that of the
/// controller in use (the last one pressed or moved). Controllers plugged in or out while the
/// game runs are noticed at the next input step. SDL's game-controller support starts with the
/// first input step (never SDL's video); where it cannot, there are no controllers.
/// `world.Service<Gamepads>()`.
class Gamepads : public WorldSystem {
public:
    enum class Button { A, B, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
    /// Stick travel (a fraction of its range) below which the stick reads as centred.
    static constexpr float kDeadZone = 0.2f;

    explicit Gamepads(World& world);
    ~Gamepads() override;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Controllers open now.
    int Count() const { return static_cast<int>(pads_.size()); }
    /// The controller in use, or none; it stays open while attached.
    _SDL_GameController* InUse() const;
    /// Whether the button of the controller in use is held, or went down in this input step.
    bool Held(Button button) const;
    bool Pressed(Button button) const;
    /// The left stick of the controller in use, each axis -1..1 with y up, 0 inside the dead zone.
    Vec2 LeftStick() const;

    /// Opens new controllers, closes gone ones and reads their state.
    void ProcessInput() override;

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::int32_t instance = -1;
        std::array<bool, static_cast<int>(Button::Count)> held{};
        std::array<bool, static_cast<int>(Button::Count)> pressed{};
        Vec2 stick;
    };
    bool EnsureStarted();
    void Scan();
    static void Read(Pad& pad, bool& active);
    const Pad* Current() const;

    bool startAttempted_ = false;
    bool started_ = false;
    std::vector<Pad> pads_;
    std::int32_t inUse_ = -1;
};

}  // namespace platform
