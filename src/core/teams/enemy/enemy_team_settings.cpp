/*
 * Registers the enemy throw settings as a content record and binds both fields to value rules: the
 * delay may not be negative, the bias must be a fraction.
 */
#include "core/teams/enemy/enemy_team_settings.h"

#include "platform/content/field_rules.h"

SIEGEBALL_RECORD(Core::Teams::Enemy::EnemyTeamSettings, "EnemyTeamSettings")

namespace Core::Teams::Enemy {

void EnemyTeamSettings::Reflect(platform::TypeBuilder<EnemyTeamSettings>& type) {
    type.Field("_throwBallDelay", &EnemyTeamSettings::_throwBallDelay)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_randomBias", &EnemyTeamSettings::_randomBias)
        .Rule(platform::FieldRules::Fraction);
}

}  // namespace Core::Teams::Enemy
