/*
 * Keeps a reference to the winning team and builds a one-line text from the display name in its
 * team data.
 */
#include "core/battle_system/battle_end_arguments.h"

#include "core/teams/i_team.h"
#include "core/teams/team_data.h"

namespace Core::BattleSystem {

BattleEndArguments::BattleEndArguments(Teams::ITeam& winnerTeam) : WinnerTeam(&winnerTeam) {}

std::string BattleEndArguments::ToString() const {
    return "WinnerTeam: " + WinnerTeam->TeamData().DisplayName();
}

}  // namespace Core::BattleSystem
