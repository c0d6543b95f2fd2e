#include "core/teams/enemy/enemy_team_settings.h"

SIEGEBALL_RECORD(Core::Teams::Enemy::EnemyTeamSettings, "EnemyTeamSettings")

namespace Core::Teams::Enemy {

void EnemyTeamSettings::Reflect(platform::TypeBuilder<EnemyTeamSettings>& type) {
    type.Field("_throwBallDelay", &EnemyTeamSettings::_throwBallDelay);
}

}  // namespace Core::Teams::Enemy
