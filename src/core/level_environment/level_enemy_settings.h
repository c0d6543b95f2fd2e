#pragma once

#include "core/teams/enemy/enemy_team_settings.h"
#include "platform/content/reflection.h"

namespace Core::LevelEnviroment {

/// Authored on a level's installer: how this level's enemy throws and aims, over the settings
/// of the game's team factory. A field left unauthored keeps the game's value.
class LevelEnemySettings {
public:
    static void Reflect(platform::TypeBuilder<LevelEnemySettings>& type);

    /// The game's settings with this level's authored values in their place.
    Teams::Enemy::EnemyTeamSettings Over(const Teams::Enemy::EnemyTeamSettings& game) const;

    void SetThrowBallDelay(float seconds) { _throwBallDelay = seconds; }
    void SetRandomBias(float randomBias) { _randomBias = randomBias; }

private:
    // Below zero: not authored, the game's value stands.
    float _throwBallDelay = -1.0f;
    float _randomBias = -1.0f;
};

}  // namespace Core::LevelEnviroment
