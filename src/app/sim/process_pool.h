#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace app::sim {

/// Runs numbered jobs, each in a process of its own, at most `jobs` at once, and hands their
/// outputs back in job order whatever order they finish in. A process keeps nothing of
/// another's: the game's process-wide state (the log, the analytics reporter) starts afresh
/// for every job, so a job's output does not depend on how many run beside it.
///
/// The children die with the pool's process, also when it is killed outright. A stop signal
/// (see `StopSignals`) ends a run within moments: the children running are killed, every
/// output that is in reaches the sink (in job order, skipping the jobs cut short) and the run
/// returns; `StopSignals::Received()` then says why.
class ProcessPool {
public:
    /// The text job `index` produces; runs in the child process.
    using Job = std::function<std::string(int index)>;
    /// What a job that died without an answer stands for (index, reason).
    using Failure = std::function<std::string(int index, const std::string& reason)>;
    /// Receives each output, in job order, as soon as it and every earlier one are in.
    using Sink = std::function<void(int index, const std::string& output)>;

    /// What a long-lived process measured of itself right after a job: its resident memory
    /// and the heap in use, in bytes.
    struct Footprint {
        int process = 0;
        /// How many jobs this process had run, this one included.
        int jobsRun = 0;
        int index = 0;
        std::size_t residentBytes = 0;
        std::size_t heapBytes = 0;
    };
    using FootprintSink = std::function<void(const Footprint&)>;

    /// The jobs of each long-lived process, looked up as they are needed.
    struct Plan {
        int processes = 0;
        /// How many jobs process `list` runs.
        std::function<std::size_t(int list)> size;
        /// The `i`-th job of process `list`.
        std::function<int(int list, std::size_t i)> job;
        /// A plan of lists written out.
        static Plan Of(std::vector<std::vector<int>> lists);
    };

    /// One process per job.
    static void Run(int count, int jobs, const Job& job, const Failure& failure, const Sink& sink);

    /// One long-lived process per list of `plan`, running its jobs one after another in the
    /// list's order. Outputs still reach `sink` in job order (every index 0..n-1 must appear
    /// once in the plan). A process that dies loses the job it was running (a failure); a new
    /// process takes over the rest of its list.
    static void RunLongLived(const Plan& plan, const Job& job, const Failure& failure, const Sink& sink,
                             const FootprintSink& footprint = {});
    static void RunLongLived(const std::vector<std::vector<int>>& plan, const Job& job,
                             const Failure& failure, const Sink& sink, const FootprintSink& footprint = {}) {
        RunLongLived(Plan::Of(plan), job, failure, sink, footprint);
    }

    /// The process's resident memory in bytes (0 where it cannot be read).
    static std::size_t ResidentBytes();
};

}  // namespace app::sim
