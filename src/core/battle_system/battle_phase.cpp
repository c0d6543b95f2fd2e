/*
 * Maps each battle phase to fixed words through one switch; it keeps no state.
 */
#include "core/battle_system/battle_phase.h"

namespace Core::BattleSystem {

std::string ToString(BattlePhase phase) {
    switch (phase) {
        case BattlePhase::NotStarted:
            return "not started";
        case BattlePhase::Throw:
            return "throw";
        case BattlePhase::Feed:
            return "feed";
        case BattlePhase::Aim:
            return "aim";
        case BattlePhase::Volley:
            return "volley";
        case BattlePhase::BetweenMoves:
            return "between moves";
        case BattlePhase::Done:
            return "done";
        case BattlePhase::Stopped:
            return "stopped";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast. The switch has
    // no default, so a compiler can warn when a new phase lacks a case.
    return "unknown";
}

}  // namespace Core::BattleSystem
