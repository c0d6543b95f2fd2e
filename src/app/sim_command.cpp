#include "app/sim_command.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/level_list.h"
#include "app/sim/battle_run.h"
#include "app/sim/bot.h"
#include "app/sim/level_range.h"
#include "app/sim/process_pool.h"
#include "app/sim/shard.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/content/content_library.h"

namespace app {
namespace {

struct SimOptions {
    std::string levels = "all";
    int seeds = 1;
    long long firstSeed = 1;
    int jobs = 0;
    std::string bot = "aimer";
    double maxGameSeconds = 1800.0;
    bool inProcess = false;
    std::string memoryLog;
    std::string shard;
};

SimOptions& Options() {
    static SimOptions options;
    return options;
}

struct LevelSummary {
    int battles = 0;
    int won = 0;
    int stuck = 0;
    std::vector<int> turns;
    std::vector<double> seconds;
};

template <typename T>
T Median(std::vector<T> values) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : static_cast<T>((values[n / 2 - 1] + values[n / 2]) / 2);
}

/// Pulls the few fields the summary needs out of a battle's JSON line.
void Tally(const std::string& line, LevelSummary& summary) {
    auto field = [&line](const std::string& name) {
        const std::size_t at = line.find("\"" + name + "\": ");
        return at == std::string::npos ? std::string() : line.substr(at + name.size() + 4);
    };
    ++summary.battles;
    const std::string outcome = field("outcome");
    if (outcome.rfind("\"won\"", 0) == 0) ++summary.won;
    if (outcome.rfind("\"stuck\"", 0) == 0) {
        ++summary.stuck;
        return;
    }
    summary.turns.push_back(std::atoi(field("turns").c_str()));
    summary.seconds.push_back(std::atof(field("game_seconds").c_str()));
}

/// The battles of each long-lived process: seed by seed, every level in turn, dealt round the
/// processes, so that each goes round the whole level list again and again. `plays` holds the
/// run's battles (level position × seeds + seed position); the plan lists positions in it.
std::vector<std::vector<int>> LongLivedPlan(const std::vector<int>& plays, int seeds, int jobs) {
    const int count = static_cast<int>(plays.size());
    std::vector<int> order(plays.size());
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return plays[static_cast<std::size_t>(a)] % seeds < plays[static_cast<std::size_t>(b)] % seeds;
    });
    std::vector<std::vector<int>> plan(static_cast<std::size_t>(std::max(1, std::min(jobs, count))));
    for (int dealt = 0; dealt < count; ++dealt)
        plan[static_cast<std::size_t>(dealt) % plan.size()].push_back(order[static_cast<std::size_t>(dealt)]);
    return plan;
}

}  // namespace

void AddSimOptions(CLI::App& command) {
    SimOptions& o = Options();
    o = {};
    command.add_option("--levels", o.levels, "Levels to play: all, N or A-B, one-based (default all)");
    command.add_option("--seeds", o.seeds, "Battles per level (default 1)")->check(CLI::PositiveNumber);
    command.add_option("--seed", o.firstSeed, "First seed; battle i of a level uses seed S + i (default 1)")
        ->check(CLI::NonNegativeNumber);
    command
        .add_option("--jobs", o.jobs, "Battles at once, each in a process of its own (default: the cores)")
        ->check(CLI::PositiveNumber);
    command.add_option("--bot", o.bot, "aimer (reads the preview arc) or random (default aimer)")
        ->check(CLI::IsMember({"aimer", "random"}));
    command
        .add_option("--max-game-seconds", o.maxGameSeconds,
                    "A battle not ended after this much game time is stuck (default 1800)")
        ->check(CLI::PositiveNumber);
    command.add_flag("--in-process", o.inProcess,
                     "Each job is one long-lived process that plays its share of the battles one after "
                     "another, going round the levels (default: a process per battle)");
    command.add_option("--memory-log", o.memoryLog,
                       "With --in-process: a JSON line per battle with its process's resident memory and "
                       "heap right after it");
    command.add_option("--shard", o.shard,
                       "K/N: play only the K-th of N fixed parts of the battles asked for (each part holds "
                       "about as many battles of every level); the parts' lines sorted by level and seed are "
                       "the whole run's");
}

int RunSim(AppServices& services) {
    const SimOptions& sim = Options();
    const std::filesystem::path root = services.ContentRoot();
    std::vector<int> levels;
    sim::Shard shard;
    try {
        levels = sim::LevelRange::Parse(sim.levels, static_cast<int>(LevelList::Read(root).size()));
        if (!sim.shard.empty()) shard = sim::Shard::Parse(sim.shard);
    } catch (const platform::Error& e) {
        std::cerr << "siegeball sim: " << e.what() << "\n";
        return 2;
    }
    const sim::Bot::Kind bot = sim.bot == "random" ? sim::Bot::Kind::Random : sim::Bot::Kind::Aimer;
    const int jobs = sim.jobs > 0 ? sim.jobs : std::max(1u, std::thread::hardware_concurrency());
    // Every battle asked for is a (level, seed) pair, numbered level by level, seed by seed;
    // `plays` holds those of this shard, in that order.
    const auto pair = [&](int battle, std::uint64_t& seed) {
        seed = static_cast<std::uint64_t>(sim.firstSeed) + static_cast<std::uint64_t>(battle % sim.seeds);
        return levels[static_cast<std::size_t>(battle / sim.seeds)];
    };
    std::vector<int> plays;
    for (int b = 0; b < static_cast<int>(levels.size()) * sim.seeds; ++b) {
        std::uint64_t seed = 0;
        const int level = pair(b, seed);
        if (shard.Holds(level, seed)) plays.push_back(b);
    }
    const int count = static_cast<int>(plays.size());
    // The battles' own log lines stay in their processes; only the answers come back.
    platform::Log::SetLevel("off");
    auto battle = [&](int index, std::uint64_t& seed) {
        return pair(plays[static_cast<std::size_t>(index)], seed);
    };
    std::map<int, LevelSummary> summaries;
    bool anyStuck = false;
    const auto play = [&](int index) {
        std::uint64_t seed = 0;
        const int level = battle(index, seed);
        return sim::BattleRun::Play(root.string(), level, seed, bot, sim.maxGameSeconds).ToJson() + "\n";
    };
    const auto failure = [&](int index, const std::string& reason) {
        sim::BattleOutcome failed;
        failed.level = battle(index, failed.seed);
        failed.bot = sim::BattleRun::BotName(bot);
        failed.outcome = "stuck";
        failed.phase = "unknown";
        failed.error = reason;
        return failed.ToJson() + "\n";
    };
    const auto sink = [&](int index, const std::string& line) {
        std::cout << line << std::flush;
        std::uint64_t seed = 0;
        LevelSummary& summary = summaries[battle(index, seed)];
        Tally(line, summary);
        anyStuck = anyStuck || line.find("\"outcome\": \"stuck\"") != std::string::npos;
    };
    if (!sim.inProcess) {
        sim::ProcessPool::Run(count, jobs, play, failure, sink);
    } else {
        std::ofstream memory;
        if (!sim.memoryLog.empty()) {
            memory.open(sim.memoryLog);
            if (!memory) {
                std::cerr << "siegeball sim: cannot write " << sim.memoryLog << "\n";
                return 2;
            }
        }
        const auto footprint = [&](const sim::ProcessPool::Footprint& f) {
            if (!memory.is_open()) return;
            std::uint64_t seed = 0;
            const int level = battle(f.index, seed);
            memory << "{\"process\": " << f.process << ", \"battles\": " << f.jobsRun
                   << ", \"level\": " << level << ", \"seed\": " << seed
                   << ", \"resident_bytes\": " << f.residentBytes << ", \"heap_bytes\": " << f.heapBytes
                   << "}\n"
                   << std::flush;
        };
        sim::ProcessPool::RunLongLived(LongLivedPlan(plays, sim.seeds, jobs), play, failure, sink, footprint);
    }
    std::fprintf(stderr, "level  battles  win rate  median turns  median game s  stuck\n");
    for (const auto& [level, s] : summaries) {
        std::fprintf(stderr, "%5d  %7d  %7.0f%%  %12d  %13.1f  %5d\n", level, s.battles,
                     100.0 * s.won / std::max(1, s.battles), Median(s.turns), Median(s.seconds), s.stuck);
    }
    return anyStuck ? 1 : 0;
}

}  // namespace app
