#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/process_pool.h"

namespace app::sim {

/// Which battles a `sim` run plays, worked out battle by battle as they are needed, so that a
/// run of millions of battles never holds a list of them. Battle `index` is level
/// `index / seeds` of the list with seed `firstSeed + index % seeds`.
class BattlePlan {
public:
    /// The most battles one run plays.
    static constexpr std::int64_t kMaxBattles = 2147483647;

    /// `levels` one-based, `seeds` at least 1; `Fault` says whether they fit.
    BattlePlan(std::vector<int> levels, std::int64_t seeds, std::uint64_t firstSeed);

    /// Why this plan cannot be run (too many battles), in words; empty when it can.
    std::string Fault() const;
    /// The number of battles.
    int Count() const { return static_cast<int>(levels_.size() * static_cast<std::size_t>(seeds_)); }
    /// The level (one-based) of battle `index`.
    int LevelOf(int index) const { return levels_[static_cast<std::size_t>(index / seeds_)]; }
    /// The seed of battle `index`.
    std::uint64_t SeedOf(int index) const { return firstSeed_ + static_cast<std::uint64_t>(index % seeds_); }

    /// The battles of `jobs` long-lived processes: seed by seed, every level in turn, dealt
    /// round the processes, so that each goes round the whole level list again and again.
    ProcessPool::Plan LongLived(int jobs) const;

private:
    std::vector<int> levels_;
    std::int64_t seeds_;
    std::uint64_t firstSeed_;
};

}  // namespace app::sim
