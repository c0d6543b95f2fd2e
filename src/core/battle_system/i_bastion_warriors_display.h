#pragma once

#include <vector>

namespace Core::Teams {
class ITeam;
}  // namespace Core::Teams

namespace Core::BattleSystem {

/// The per-team warrior counters that float next to each bastion.
class IBastionWarriorsDisplay {
public:
    virtual ~IBastionWarriorsDisplay() = default;
    /// Creates one counter per team, in the order given (the battle's teams). The teams must
    /// outlive the counters: the battle's displays are reset before its teams go.
    virtual void OnBattleStart(const std::vector<Teams::ITeam*>& bastions) = 0;
};

}  // namespace Core::BattleSystem
