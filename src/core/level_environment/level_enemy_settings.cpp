/*
 * Lays a level's authored enemy values over the game's, with a negative number marking a field
 * that was not authored.
 */
#include "core/level_environment/level_enemy_settings.h"

#include "platform/content/field_rules.h"

SIEGEBALL_RECORD(Core::LevelEnviroment::LevelEnemySettings, "LevelEnemySettings")

namespace Core::LevelEnviroment {

void LevelEnemySettings::Reflect(platform::TypeBuilder<LevelEnemySettings>& type) {
    // The rules judge what is authored; the "not authored" defaults below zero are never seen.
    type.Field("_throwBallDelay", &LevelEnemySettings::_throwBallDelay)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_randomBias", &LevelEnemySettings::_randomBias)
        .Rule(platform::FieldRules::Fraction);
}

Teams::Enemy::EnemyTeamSettings LevelEnemySettings::Over(const Teams::Enemy::EnemyTeamSettings& game) const {
    Teams::Enemy::EnemyTeamSettings settings = game;
    // Zero counts as authored: a _throwBallDelay of 0 replaces a game value of 2, while the
    // default of -1 keeps the 2.
    if (_throwBallDelay >= 0.0f) settings.SetThrowBallDelay(_throwBallDelay);
    if (_randomBias >= 0.0f) settings.SetRandomBias(_randomBias);
    return settings;
}

}  // namespace Core::LevelEnviroment
