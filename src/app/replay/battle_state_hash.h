#pragma once

#include <string>

namespace platform {
class World;
}

namespace app::replay {

/// The digest of a battle's state that `sim` prints and a replay keeps a trail of: where every
/// bastion block stands (to a thousandth of a unit), which warrior type holds each slot, and
/// both bastions' health (to 1e-4), FNV-1a over the quantised values, as 16 hex digits. The
/// same state gives the same digest on every run, whatever else the process did before.
class BattleStateHash {
public:
    static std::string Of(platform::World& world);
};

}  // namespace app::replay
