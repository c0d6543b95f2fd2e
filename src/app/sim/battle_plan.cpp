#include "app/sim/battle_plan.h"

#include <algorithm>

namespace app::sim {

BattlePlan::BattlePlan(std::vector<int> levels, std::int64_t seeds, std::uint64_t firstSeed)
    : levels_(std::move(levels)), seeds_(seeds), firstSeed_(firstSeed) {}

std::string BattlePlan::Fault() const {
    const auto levels = static_cast<std::int64_t>(levels_.size());
    if (levels == 0 || seeds_ <= kMaxBattles / levels) return {};
    return "--seeds " + std::to_string(seeds_) + " on " + std::to_string(levels) + " levels is " +
           std::to_string(seeds_ * levels) + " battles; one run plays at most " +
           std::to_string(kMaxBattles) + " (--seeds at most " + std::to_string(kMaxBattles / levels) +
           " here)";
}

ProcessPool::Plan BattlePlan::LongLived(int jobs) const {
    const std::int64_t count = Count();
    const std::int64_t levels = static_cast<std::int64_t>(levels_.size());
    const std::int64_t seeds = seeds_;
    const int processes = static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(jobs, count)));
    ProcessPool::Plan plan;
    plan.processes = processes;
    // The k-th battle dealt goes to process k % processes; it is seed k / levels of level
    // k % levels.
    plan.size = [count, processes](int list) {
        return static_cast<std::size_t>(
            std::max<std::int64_t>(0, (count - list + processes - 1) / processes));
    };
    plan.job = [levels, seeds, processes](int list, std::size_t i) {
        const std::int64_t dealt = list + static_cast<std::int64_t>(i) * processes;
        return static_cast<int>((dealt % levels) * seeds + dealt / levels);
    };
    return plan;
}

}  // namespace app::sim
