#pragma once

#include <memory>
#include <string>

namespace Core::Teams {
class ITeam;
}

namespace Core::BattleSystem {

/// How a battle ended: the team that won it.
class BattleEndArguments {
public:
    explicit BattleEndArguments(std::shared_ptr<Teams::ITeam> winnerTeam);

    /// "WinnerTeam: " and the winner's display name, for the log.
    std::string ToString() const;

    std::shared_ptr<Teams::ITeam> WinnerTeam;
};

}  // namespace Core::BattleSystem
