/*
 * Plays a batch of bot battles over a range of levels and seeds, printing one JSON line per battle
 * on standard output and a table per level on standard error. The command-line parser fills one
 * shared options object, so the options must be added and parsed before the run reads them. The
 * run turns them into a plan that maps a battle index to a level and a seed, and gives the process
 * pool callbacks that know a battle only by that index. Each finished line comes back through one
 * sink, which prints it and adds it to the level's summary.
 */
#include "app/sim_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/level_list.h"
#include "app/option_checks.h"
#include "app/sim/battle_plan.h"
#include "app/sim/battle_run.h"
#include "app/sim/bot.h"
#include "app/sim/level_range.h"
#include "app/sim/process_pool.h"
#include "app/sim/shard.h"
#include "app/stop_signals.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/content/content_library.h"

namespace app {
namespace {

struct SimOptions {
    std::string levels = "all";
    std::int64_t seeds = 1;
    std::uint64_t firstSeed = 1;
    // 0 stands for "not asked"; `JobsToRun` turns it into the number of cores.
    int jobs = 0;
    std::string bot = "aimer";
    double maxGameSeconds = 1800.0;
    bool inProcess = false;
    std::string memoryLog;
    std::string saveReplays;
    // When empty, the run keeps a default `Shard`, part 1 of 1, which holds every battle.
    std::string shard;
};

// The parser writes into these fields through references after `AddSimOptions` has returned, so
// the object must outlive that call; a function-local static does.
SimOptions& Options() {
    static SimOptions options;
    return options;
}

struct LevelSummary {
    int battles = 0;
    int won = 0;
    int stuck = 0;
    int errors = 0;
    // `turns` and `seconds` get no entry for a stuck or failed battle, so they can be shorter than
    // `battles`, or empty.
    std::vector<int> turns;
    std::vector<double> seconds;
};

// Takes the values by copy, so sorting leaves the summary's order alone. An even count gives the
// mean of the middle two, cut to a whole number for ints: {4, 3} gives 7 / 2 = 3. No values give
// 0.
template <typename T>
T Median(std::vector<T> values) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : static_cast<T>((values[n / 2 - 1] + values[n / 2]) / 2);
}

/// Pulls the few fields the summary needs out of a battle's JSON line.
void Tally(const std::string& line, LevelSummary& summary) {
    // Returns the rest of the line from the value on, not the value alone, so callers test a
    // prefix or let `atoi` and `atof` stop where the number ends. The 4 covers two quotes, the
    // colon and one space: for `turns` the value starts 5 + 4 = 9 characters on. The JSON writer
    // must keep exactly that spacing; a field not found gives an empty string.
    auto field = [&line](const std::string& name) {
        const std::size_t at = line.find("\"" + name + "\": ");
        return at == std::string::npos ? std::string() : line.substr(at + name.size() + 4);
    };
    ++summary.battles;
    const std::string outcome = field("outcome");
    if (outcome.rfind("\"won\"", 0) == 0) ++summary.won;
    // Leaves before the medians: a battle cut short has no meaningful length and would skew them.
    if (outcome.rfind("\"stuck\"", 0) == 0) {
        ++summary.stuck;
        return;
    }
    if (outcome.rfind("\"error\"", 0) == 0) {
        ++summary.errors;
        return;
    }
    summary.turns.push_back(std::atoi(field("turns").c_str()));
    summary.seconds.push_back(std::atof(field("game_seconds").c_str()));
}

/// Battles at once: `--jobs`, or the cores; never more than the cores, which would only make
/// every battle slower. Says so when it caps.
int JobsToRun(int asked) {
    // `hardware_concurrency` may return 0 when the count is unknown, hence at least 1. With 8
    // cores, asking for 0 gives 8, for 3 gives 3, and for 20 gives 8 with a message.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (asked <= 0) return cores;
    if (asked <= cores) return asked;
    std::fprintf(stderr, "siegeball sim: --jobs %d is more than the %d cores; running %d battles at once\n",
                 asked, cores, cores);
    return cores;
}

}  // namespace

void AddSimOptions(CLI::App& command) {
    SimOptions& o = Options();
    // Back to the defaults, so that adding the options again in one process does not inherit an
    // earlier run's values.
    o = {};
    command.add_option("--levels", o.levels, "Levels to play: all, N or A-B, one-based (default all)");
    command.add_option("--seeds", o.seeds, "Battles per level (default 1)")
        ->check(OptionChecks::WholeNumber(1, sim::BattlePlan::kMaxBattles));
    command.add_option("--seed", o.firstSeed, "First seed; battle i of a level uses seed S + i (default 1)")
        ->check(OptionChecks::Seed());
    command
        .add_option("--jobs", o.jobs, "Battles at once, each in a process of its own (default: the cores)")
        ->check(OptionChecks::WholeNumber(1));
    command.add_option("--bot", o.bot, "aimer (reads the preview arc) or random (default aimer)")
        ->check(CLI::IsMember({"aimer", "random"}));
    command
        .add_option("--max-game-seconds", o.maxGameSeconds,
                    "A battle not ended after this much game time is stuck (default 1800)")
        ->check(OptionChecks::Seconds());
    command.add_flag("--in-process", o.inProcess,
                     "Each job is one long-lived process that plays its share of the battles one after "
                     "another, going round the levels (default: a process per battle)");
    command.add_option("--memory-log", o.memoryLog,
                       "With --in-process: a JSON line per battle with its process's resident memory and "
                       "heap right after it");
    command.add_option("--save-replays", o.saveReplays,
                       "Write each battle's replay into this folder, named level-LL-seed-S.replay");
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
    // A bad level range or shard ends the run with status 2 before any battle starts or any signal
    // handler is installed.
    try {
        levels = sim::LevelRange::Parse(sim.levels, static_cast<int>(LevelList::Read(root).size()));
        if (!sim.shard.empty()) shard = sim::Shard::Parse(sim.shard);
    } catch (const platform::Error& e) {
        std::cerr << "siegeball sim: " << e.what() << "\n";
        return 2;
    }
    const sim::BattlePlan plan(levels, sim.seeds, sim.firstSeed, shard);
    // The plan reports its problem as text; an empty text means it can be run.
    if (const std::string fault = plan.Fault(); !fault.empty()) {
        std::cerr << "siegeball sim: " << fault << "\n";
        return 2;
    }
    const sim::Bot::Kind bot = sim.bot == "random" ? sim::Bot::Kind::Random : sim::Bot::Kind::Aimer;
    const int jobs = JobsToRun(sim.jobs);
    const int count = plan.Count();
    // The battles' own log lines stay in their processes; only the answers come back.
    platform::Log::SetLevel("off");
    // SIGINT, SIGTERM and a closed pipe stop the battles; what is done is still told.
    const StopSignals stop;
    // The one place where an index becomes a battle: returns the level and writes the seed.
    // Playing, failing and summing up all go through it, so they agree on which battle an index
    // means.
    auto battle = [&](int index, std::uint64_t& seed) {
        seed = plan.SeedOf(index);
        return plan.LevelOf(index);
    };
    // Ordered by level, which also puts the table's rows in order; a level gets its row with its
    // first line.
    std::map<int, LevelSummary> summaries;
    bool anyStuck = false;
    const auto play = [&](int index) {
        std::uint64_t seed = 0;
        const int level = battle(index, seed);
        return sim::BattleRun::Play(root.string(), level, seed, bot, sim.maxGameSeconds, {}, sim.saveReplays)
                   .ToJson() +
               "\n";
    };
    // Builds the line for a battle that the pool reports with a reason instead of an answer. It
    // carries the outcome "stuck", so it counts in that column and makes the exit status 1.
    const auto failure = [&](int index, const std::string& reason) {
        sim::BattleOutcome failed;
        failed.level = battle(index, failed.seed);
        failed.bot = sim::BattleRun::BotName(bot);
        failed.outcome = "stuck";
        failed.phase = "unknown";
        failed.error = reason;
        return failed.ToJson() + "\n";
    };
    int told = 0;
    // Flushes after each line, so a reader on a pipe sees a battle as soon as it is told and a
    // later stop loses none already printed.
    const auto sink = [&](int index, const std::string& line) {
        ++told;
        std::cout << line << std::flush;
        std::uint64_t seed = 0;
        LevelSummary& summary = summaries[battle(index, seed)];
        Tally(line, summary);
        // Once set, this stays set: a single stuck or failed battle decides the exit status of the
        // whole run.
        anyStuck = anyStuck || line.find("\"outcome\": \"stuck\"") != std::string::npos ||
                   line.find("\"outcome\": \"error\"") != std::string::npos;
    };
    if (!sim.inProcess) {
        sim::ProcessPool::Run(count, jobs, play, failure, sink);
    } else {
        std::ofstream memory;
        // Opened before the first battle, so a path that cannot be written ends the run at once
        // rather than after the work.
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
        sim::ProcessPool::RunLongLived(plan.LongLived(jobs), play, failure, sink, footprint);
    }
    std::fprintf(stderr, "level  battles  win rate  median turns  median game s  stuck  error\n");
    for (const auto& [level, s] : summaries) {
        // Stuck and failed battles stay in the divisor: 3 won of 4 shows 75% even if the fourth
        // never ended. The `max` keeps the divisor from being 0.
        std::fprintf(stderr, "%5d  %7d  %7.0f%%  %12d  %13.1f  %5d  %5d\n", level, s.battles,
                     100.0 * s.won / std::max(1, s.battles), Median(s.turns), Median(s.seconds), s.stuck,
                     s.errors);
    }
    // A stop signal takes precedence over stuck battles in the exit status: after SIGINT the run
    // returns 130 even if some were stuck.
    if (const int signal = StopSignals::Received(); signal != 0) {
        std::fprintf(stderr, "siegeball sim: stopped by signal %d (%s) after %d of %d battles\n", signal,
                     strsignal(signal), told, count);
        return StopSignals::ExitStatus(signal);
    }
    return anyStuck ? 1 : 0;
}

}  // namespace app
