/*
 * Aims by brute force: `Enable` stores both bastions, simulates the fixed direction at rising
 * powers, picks the arc that ends nearest the target, and passes the slightly altered power to the
 * callback. The search itself is free of chance; only the final factor uses the random generator.
 */
#include "core/teams/enemy/enemy_bastion_shoot_slingshot_input.h"

#include <algorithm>
#include <vector>

#include "core/bastions/i_bastion.h"

namespace Core::Teams::Enemy {

namespace {

platform::Vec2 PlaneOf(platform::Vec3 point) {
    return {point.x, point.y};
}

}  // namespace

EnemyBastionShootSlingshotInput::EnemyBastionShootSlingshotInput(std::uint64_t seed) : _random(seed) {}

platform::Vec2 EnemyBastionShootSlingshotInput::BastionPosition() const {
    return PlaneOf(_bastion->GetBastionAttackPoint());
}

platform::Vec2 EnemyBastionShootSlingshotInput::EnemyPosition() const {
    return PlaneOf(_enemyBastion->GetBastionAttackPoint());
}

void EnemyBastionShootSlingshotInput::Enable(ShootResultCallback shootResult, Bastions::IBastion& bastion,
                                             Bastions::IBastion& attackBastion) {
    // Both references must be set before `CalculateBest()`, which reads the attack points through
    // them.
    _bastion.Reset(&bastion);
    _enemyBastion.Reset(&attackBastion);
    const EnemyBastionShootSlingshotInputIteratedTrajectory best = CalculateBest();
    // With a bias of 0.01 the factor lies between 0.99 and 1.01, so a best power of 7 is reported
    // as 6.93 to 7.07.
    const float factor = _random.Range(1.0f - _randomBias, 1.0f + _randomBias);
    const BastionShootSlingshotResult result(_tryDirection, factor * best.Power);
    if (shootResult) shootResult(result);
}

EnemyBastionShootSlingshotInputIteratedTrajectory EnemyBastionShootSlingshotInput::CalculateBest() const {
    return CalculateBest(BastionPosition(), EnemyPosition());
}

EnemyBastionShootSlingshotInputIteratedTrajectory EnemyBastionShootSlingshotInput::CalculateBest(
    platform::Vec2 origin, platform::Vec2 target) const {
    std::vector<EnemyBastionShootSlingshotInputIteratedTrajectory> candidates;
    candidates.reserve(150);
    // The power steps by 0.1 in single precision, as the search always has: 150 candidates.
    for (float a = 0.0f; a < 15.0f; a += 0.1f) {
        std::vector<platform::Vec2> points =
            _shootTrajectoryCalculator.CalculateTrajectory(_tryDirection, a * _arrowForce, 1.0f);
        // Arc points are offsets, so the origin is added to compare with the target; an empty arc
        // counts as landing at the origin.
        const platform::Vec2 landing = origin + (points.empty() ? platform::Vec2{} : points.back());
        const float distance = (landing - target).Magnitude();
        candidates.emplace_back(std::move(points), distance, a);
    }
    // `min_element` returns the first of equal minima, and candidates rise in power, so a tie goes
    // to the weakest. The loop adds at least the candidate of power 0, so there is an element to
    // dereference.
    const auto nearest = std::min_element(
        candidates.begin(), candidates.end(),
        [](const auto& l, const auto& r) { return l.DistanceToTarget < r.DistanceToTarget; });
    return *nearest;
}

}  // namespace Core::Teams::Enemy
