/*
 * Ties the warrior kinds to their text names, for content through the enum registration and for
 * code through `WarriorTypeName`.
 */
#include "core/bastions/warrior_type.h"

#include "platform/content/reflection.h"

SIEGEBALL_ENUM(Core::Bastions::WarriorType,
               {{"Stickman", Core::Bastions::WarriorType::Stickman},
                {"BigStickman", Core::Bastions::WarriorType::BigStickman},
                {"ExplosiveBarrel", Core::Bastions::WarriorType::ExplosiveBarrel}})

namespace Core::Bastions {

std::string WarriorTypeName(WarriorType type) {
    // A new kind needs a case here as well as a registration entry; without the case it comes back
    // as a number, such as "3".
    switch (type) {
        case WarriorType::Stickman:
            return "Stickman";
        case WarriorType::BigStickman:
            return "BigStickman";
        case WarriorType::ExplosiveBarrel:
            return "ExplosiveBarrel";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace Core::Bastions
