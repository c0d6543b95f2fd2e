#pragma once

#include <functional>
#include <string>

namespace app::sim {

/// Runs numbered jobs, each in a process of its own, at most `jobs` at once, and hands their
/// outputs back in job order whatever order they finish in. A process keeps nothing of
/// another's: the game's process-wide state (the log, the analytics reporter) starts afresh
/// for every job, so a job's output does not depend on how many run beside it.
class ProcessPool {
public:
    /// The text job `index` produces; runs in the child process.
    using Job = std::function<std::string(int index)>;
    /// What a job that died without an answer stands for (index, reason).
    using Failure = std::function<std::string(int index, const std::string& reason)>;
    /// Receives each output, in job order, as soon as it and every earlier one are in.
    using Sink = std::function<void(int index, const std::string& output)>;

    static void Run(int count, int jobs, const Job& job, const Failure& failure, const Sink& sink);
};

}  // namespace app::sim
