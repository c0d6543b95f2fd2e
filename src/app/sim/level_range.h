#pragma once

#include <string>
#include <vector>

namespace app::sim {

/// The levels a sim run plays, as the player numbers them (1 = the first level).
class LevelRange {
public:
    /// "all", "N" or "A-B" over a list of `levelsCount` levels; throws `ArgumentError` for
    /// anything else, a level outside 1..levelsCount or a range that runs backwards.
    static std::vector<int> Parse(const std::string& text, int levelsCount);
};

}  // namespace app::sim
