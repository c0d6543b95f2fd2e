#pragma once

#include <string>

#include "platform/base/ref.h"

namespace Core::Teams {
class ITeam;
}

namespace Core::BattleSystem {

/// What the battle reports when it is decided: the team that won.
class BattleEndArguments {
public:
    explicit BattleEndArguments(Teams::ITeam& winnerTeam);

    /// "WinnerTeam: " and the winner's display name.
    std::string ToString() const;

    platform::Ref<Teams::ITeam> WinnerTeam;
};

}  // namespace Core::BattleSystem
