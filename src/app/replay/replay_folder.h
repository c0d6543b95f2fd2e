#pragma once

#include <filesystem>
#include <string>

#include "app/replay/replay.h"

namespace app::replay {

/// Where replays are kept and what they are called.
class ReplayFolder {
public:
    /// The newest this many replays of `play` are kept.
    static constexpr int kKept = 50;

    /// `$XDG_STATE_HOME/siegeball/replays`.
    static std::filesystem::path Default();
    /// A new file in `folder` for a battle played now: the date and time (UTC), the process, a
    /// number counting up in it and the level, so that names sort from the oldest and fit on
    /// the end screen (the seed is in the file).
    static std::filesystem::path NewFile(const std::filesystem::path& folder, const Replay& replay);
    /// `folder/level-LL-seed-S.replay`, as `sim --save-replays` names its battles.
    static std::filesystem::path SimFile(const std::filesystem::path& folder, const Replay& replay);
    /// Removes all but the newest `keep` replays in `folder` (by name, oldest first).
    static void Prune(const std::filesystem::path& folder, int keep = kKept);
    /// The game's version, written into every replay.
    static std::string GameVersion();
};

}  // namespace app::replay
