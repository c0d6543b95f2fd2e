#pragma once

#include "platform/content/reflection.h"

namespace Core::Teams::Enemy {

/// Authored with the team factory's installer: how the enemy throws.
class EnemyTeamSettings {
public:
    static void Reflect(platform::TypeBuilder<EnemyTeamSettings>& type);

    /// Seconds of game time the enemy's ball sits in the slingshot before it flies.
    float ThrowBallDelay() const { return _throwBallDelay; }
    void SetThrowBallDelay(float seconds) { _throwBallDelay = seconds; }

private:
    float _throwBallDelay = 1.0f;
};

}  // namespace Core::Teams::Enemy
