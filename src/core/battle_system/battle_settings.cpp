/*
 * Registers the battle settings as a data record and exposes the spawn offset as its one field.
 */
#include "core/battle_system/battle_settings.h"

SIEGEBALL_RECORD(Core::BattleSystem::BattleSettings, "BattleSettings")

namespace Core::BattleSystem {

void BattleSettings::Reflect(platform::TypeBuilder<BattleSettings>& type) {
    type.Field("_unitsSpawnPosition", &BattleSettings::_unitsSpawnPosition);
}

}  // namespace Core::BattleSystem
