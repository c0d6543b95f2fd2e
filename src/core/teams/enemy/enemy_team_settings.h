#pragma once

#include "platform/content/reflection.h"

namespace Core::Teams::Enemy {

/// Authored with the team factory's installer, and per level over it (`LevelEnemySettings`):
/// how the enemy throws and how far its shots stray.
class EnemyTeamSettings {
public:
    static void Reflect(platform::TypeBuilder<EnemyTeamSettings>& type);

    /// Seconds of game time the enemy's ball sits in the slingshot before it flies.
    float ThrowBallDelay() const { return _throwBallDelay; }
    void SetThrowBallDelay(float seconds) { _throwBallDelay = seconds; }

    /// Relative spread of the power the enemy's aiming reports (0: it never misses its pick).
    float RandomBias() const { return _randomBias; }
    void SetRandomBias(float randomBias) { _randomBias = randomBias; }

private:
    float _throwBallDelay = 1.0f;
    float _randomBias = 0.01f;
};

}  // namespace Core::Teams::Enemy
