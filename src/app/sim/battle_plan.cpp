#include "app/sim/battle_plan.h"

#include <algorithm>

namespace app::sim {

BattlePlan::BattlePlan(std::vector<int> levels, std::int64_t seeds, std::uint64_t firstSeed, Shard shard)
    : levels_(std::move(levels)),
      seeds_(seeds),
      firstSeed_(firstSeed),
      parts_(static_cast<std::uint64_t>(shard.Parts())),
      offsets_{0} {
    for (const int level : levels_) {
        // The first seed of this level the shard holds; the next ones follow every `parts_`.
        std::int64_t first = 0;
        while (static_cast<std::uint64_t>(first) < parts_ &&
               !shard.Holds(level, firstSeed_ + static_cast<std::uint64_t>(first)))
            ++first;
        const std::int64_t count =
            first < seeds_ ? (seeds_ - 1 - first) / static_cast<std::int64_t>(parts_) + 1 : 0;
        firstOffsets_.push_back(first);
        offsets_.push_back(offsets_.back() + count);
    }
}

std::string BattlePlan::Fault() const {
    const auto levels = static_cast<std::int64_t>(levels_.size());
    if (levels == 0 || seeds_ <= kMaxBattles / levels) return {};
    return "--seeds " + std::to_string(seeds_) + " on " + std::to_string(levels) + " levels is " +
           std::to_string(seeds_ * levels) + " battles; one run plays at most " +
           std::to_string(kMaxBattles) + " (--seeds at most " + std::to_string(kMaxBattles / levels) +
           " here)";
}

std::size_t BattlePlan::Position(int index) const {
    const auto after = std::upper_bound(offsets_.begin(), offsets_.end(), static_cast<std::int64_t>(index));
    return static_cast<std::size_t>(after - offsets_.begin()) - 1;
}

std::uint64_t BattlePlan::SeedOf(int index) const {
    const std::size_t at = Position(index);
    const auto nth = static_cast<std::uint64_t>(index - offsets_[at]);
    return firstSeed_ + static_cast<std::uint64_t>(firstOffsets_[at]) + nth * parts_;
}

ProcessPool::Plan BattlePlan::LongLived(int jobs) const {
    const std::int64_t count = Count();
    const auto levels = static_cast<std::int64_t>(levels_.size());
    const int processes = static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(jobs, count)));
    // Every level has `fewest` battles or one more (a shard holds every N-th seed); those with
    // one more play their last battle in a last, short round.
    std::int64_t fewest = count;
    for (std::size_t l = 0; l + 1 < offsets_.size(); ++l)
        fewest = std::min(fewest, offsets_[l + 1] - offsets_[l]);
    std::vector<std::int64_t> lastRound;
    for (std::size_t l = 0; l + 1 < offsets_.size(); ++l) {
        if (offsets_[l + 1] - offsets_[l] > fewest) lastRound.push_back(static_cast<std::int64_t>(l));
    }
    ProcessPool::Plan plan;
    plan.processes = processes;
    plan.size = [count, processes](int list) {
        return static_cast<std::size_t>(
            std::max<std::int64_t>(0, (count - list + processes - 1) / processes));
    };
    // The k-th battle dealt goes to process k % processes; in the full rounds it is battle
    // k / levels of level k % levels.
    plan.job = [offsets = offsets_, lastRound, levels, fewest, processes](int list, std::size_t i) {
        const std::int64_t dealt = list + static_cast<std::int64_t>(i) * processes;
        if (dealt < fewest * levels) {
            return static_cast<int>(offsets[static_cast<std::size_t>(dealt % levels)] + dealt / levels);
        }
        const std::int64_t level = lastRound[static_cast<std::size_t>(dealt - fewest * levels)];
        return static_cast<int>(offsets[static_cast<std::size_t>(level)] + fewest);
    };
    return plan;
}

}  // namespace app::sim
