#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/process_pool.h"
#include "app/sim/shard.h"

namespace app::sim {

/// Which battles a `sim` run plays, worked out battle by battle as they are needed, so that a
/// run of millions of battles never holds a list of them. The battles are the (level, seed)
/// pairs of `levels` and the seeds `firstSeed` .. `firstSeed + seeds - 1` that `shard` holds
/// (all of them for the whole run), numbered level by level and, within a level, seed by seed.
class BattlePlan {
public:
    /// The most battles one run plays.
    static constexpr std::int64_t kMaxBattles = 2147483647;

    /// `levels` one-based, `seeds` at least 1; `Fault` says whether they fit.
    BattlePlan(std::vector<int> levels, std::int64_t seeds, std::uint64_t firstSeed, Shard shard = {});

    /// Why this plan cannot be run (too many battles), in words; empty when it can.
    std::string Fault() const;
    /// The number of battles.
    int Count() const { return static_cast<int>(offsets_.back()); }
    /// The level (one-based) of battle `index`.
    int LevelOf(int index) const { return levels_[Position(index)]; }
    /// The seed of battle `index`.
    std::uint64_t SeedOf(int index) const;

    /// The battles of `jobs` long-lived processes: seed by seed, every level in turn, dealt
    /// round the processes, so that each goes round the whole level list again and again.
    ProcessPool::Plan LongLived(int jobs) const;

private:
    /// The position in the level list of battle `index`'s level.
    std::size_t Position(int index) const;

    std::vector<int> levels_;
    std::int64_t seeds_;
    std::uint64_t firstSeed_;
    std::uint64_t parts_;
    /// Per level: the first of its seeds the shard holds (as an offset from `firstSeed_`; every
    /// `parts_`-th seed after it is held too), and the number of its battles before it.
    std::vector<std::int64_t> firstOffsets_;
    std::vector<std::int64_t> offsets_;
};

}  // namespace app::sim
