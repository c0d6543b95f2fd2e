#pragma once

#include <cstdint>

#include "core/teams/enemy/enemy_bastion_shoot_slingshot_input_iterated_trajectory.h"
#include "core/teams/i_bastion_shoot_slingshot_input.h"
#include "core/teams/shoot_trajectory_calculator.h"
#include "platform/base/object.h"
#include "platform/base/ref.h"
#include "platform/math/random.h"
#include "platform/math/vec2.h"

namespace Core::Teams::Enemy {

/// The computer's bastion shot: one fixed direction (up and to the left) tried at 150 rising
/// powers; the one whose arc comes down nearest the attacked bastion's aim point is reported at
/// once, its power spoilt by a small random factor.
class EnemyBastionShootSlingshotInput : public platform::Object, public IBastionShootSlingshotInput {
public:
    /// Seed of the aim spread; a seeded run aims the same way.
    explicit EnemyBastionShootSlingshotInput(std::uint64_t seed = 0);

    /// Searches and reports inside the call.
    void Enable(ShootResultCallback shootResult, Bastions::IBastion& bastion,
                Bastions::IBastion& attackBastion) override;
    /// Nothing to undo.
    void Disable() override {}

    /// The candidate nearest the attacked bastion's attack point; among equally near ones, the
    /// weakest.
    EnemyBastionShootSlingshotInputIteratedTrajectory CalculateBest() const;
    /// The same search from `origin` at `target` (both in the plane of play).
    EnemyBastionShootSlingshotInputIteratedTrajectory CalculateBest(platform::Vec2 origin,
                                                                    platform::Vec2 target) const;

    platform::Vec2 TryDirection() const { return _tryDirection; }
    float RandomBias() const { return _randomBias; }
    void SetRandomBias(float randomBias) { _randomBias = randomBias; }

private:
    /// x and y of the aiming bastion's attack point, read at each access.
    platform::Vec2 BastionPosition() const;
    /// x and y of the attacked bastion's attack point, read at each access.
    platform::Vec2 EnemyPosition() const;

    platform::Ref<Bastions::IBastion> _bastion;
    platform::Ref<Bastions::IBastion> _enemyBastion;
    ShootTrajectoryCalculator _shootTrajectoryCalculator{-10.0f, 20};
    platform::Vec2 _tryDirection{-0.5f, 0.5f};
    float _arrowForce = 320.0f;
    float _randomBias = 0.01f;
    platform::Random _random;
};

}  // namespace Core::Teams::Enemy
