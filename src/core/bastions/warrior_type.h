#pragma once

#include <cstdint>
#include <string>

namespace Core::Bastions {

/// The kind of a warrior; every point object, slot and warrior has one.
enum class WarriorType : std::int32_t {
    Stickman = 0,
    BigStickman = 1,
    ExplosiveBarrel = 2,
};

/// The value's name ("Stickman"), or its number for a value outside the enumeration.
std::string WarriorTypeName(WarriorType type);

}  // namespace Core::Bastions
