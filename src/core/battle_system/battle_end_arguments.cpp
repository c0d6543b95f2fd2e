#include "core/battle_system/battle_end_arguments.h"

#include <utility>

#include "core/teams/i_team.h"
#include "core/teams/team_data.h"

namespace Core::BattleSystem {

BattleEndArguments::BattleEndArguments(std::shared_ptr<Teams::ITeam> winnerTeam)
    : WinnerTeam(std::move(winnerTeam)) {}

std::string BattleEndArguments::ToString() const {
    return "WinnerTeam: " +
           (WinnerTeam != nullptr ? WinnerTeam->TeamData().DisplayName() : std::string("null"));
}

}  // namespace Core::BattleSystem
