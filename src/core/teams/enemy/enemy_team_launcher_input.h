#pragma once

#include <cstdint>
#include "core/ball_system/launch/i_launcher_input.h"
#include "platform/base/object.h"

#include "platform/math/random.h"

namespace Core::Teams::Enemy {

/// The enemy's slingshot input: each time it is switched on it drags to a random point below
/// the slingshot and releases at once.
class EnemyTeamLauncherInput : public platform::Object, public BallSystem::Launch::ILauncherInput {
public:
    /// Seeded from the world's random source, so a seeded run throws the same way.
    EnemyTeamLauncherInput(float fieldWidth, std::uint64_t seed);

    platform::Event<>& Released() override { return _released; }
    platform::Event<platform::Vec2>& Drag() override { return _drag; }
    /// On true: `Drag` to ((r / 100) * fieldWidth / 2, -4) for r drawn from 0..99, then
    /// `Released`. On false: nothing, and no number is drawn.
    void ToggleInput(bool isEnabled) override;

    float FieldWidth() const { return _fieldWidth; }

private:
    platform::Event<> _released;
    platform::Event<platform::Vec2> _drag;
    float _fieldWidth;
    platform::Random _random;
};

}  // namespace Core::Teams::Enemy
