/*
 * Registers the battle settings as a content record and ties its three authored fields to their
 * keys.
 */
#include "core/battle_system/battle_settings.h"

#include "platform/content/field_rules.h"

SIEGEBALL_RECORD(Core::BattleSystem::BattleSettings, "BattleSettings")

namespace Core::BattleSystem {

void BattleSettings::Reflect(platform::TypeBuilder<BattleSettings>& type) {
    // The offset carries no rule, so its components may be negative; each rule limits the field
    // named just before it.
    type.Field("_unitsSpawnPosition", &BattleSettings::_unitsSpawnPosition)
        .Field("_unitsFeedInterval", &BattleSettings::_unitsFeedInterval)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_unitsFeedSpan", &BattleSettings::_unitsFeedSpan)
        .Rule(platform::FieldRules::NotNegative);
}

}  // namespace Core::BattleSystem
