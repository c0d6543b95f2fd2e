#pragma once

#include "platform/content/reflection.h"
#include "platform/math/vec3.h"

namespace Core::BattleSystem {

/// Authored data asset of the battle.
struct BattleSettings {
    static void Reflect(platform::TypeBuilder<BattleSettings>& type);

    /// Offset from a bastion's position at which fed warriors appear before they run to a slot.
    platform::Vec3 UnitsSpawnPosition() const { return _unitsSpawnPosition; }

    platform::Vec3 _unitsSpawnPosition;
};

}  // namespace Core::BattleSystem
