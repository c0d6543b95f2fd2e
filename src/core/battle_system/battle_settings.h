#pragma once

#include "platform/content/reflection.h"
#include "platform/math/vec3.h"

namespace Core::BattleSystem {

/// Authored data asset of the battle.
struct BattleSettings {
    static void Reflect(platform::TypeBuilder<BattleSettings>& type);

    /// Offset from a bastion's position at which fed warriors appear before they run to a slot.
    platform::Vec3 UnitsSpawnPosition() const { return _unitsSpawnPosition; }

    /// Seconds between two fed warriors setting off (walkers go side by side).
    float UnitsFeedInterval() const { return _unitsFeedInterval; }
    /// At most this many seconds between the first and the last warrior of one feed setting off.
    float UnitsFeedSpan() const { return _unitsFeedSpan; }

    platform::Vec3 _unitsSpawnPosition;
    float _unitsFeedInterval = 0.0f;
    float _unitsFeedSpan = 0.0f;
};

}  // namespace Core::BattleSystem
