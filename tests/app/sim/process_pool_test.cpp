/*
 * Checks that the pool runs jobs in separate processes, hands their outputs to the sink in job
 * order, and turns a lost job into a failure text without stopping the others. RunJobs() covers
 * the plain form, which takes a job count and a number of processes; RunLongLived() covers the
 * form where each process works through its own list. Jobs cannot report through shared variables,
 * so they answer with strings, while the sinks collect results in the test's own process.
 */
#include "app/sim/process_pool.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using app::sim::ProcessPool;

/// Runs `count` jobs on `jobs` processes and returns what reached the sink, in sink order.
std::vector<std::string> RunJobs(int count, int jobs, const ProcessPool::Job& job) {
    std::vector<std::string> out;
    // The first callback's text stands in for the output of a failed job and reaches the sink like
    // a normal result, for example "1=failed 1: ...".
    ProcessPool::Run(
        count, jobs, job,
        [](int index, const std::string& reason) {
            return "failed " + std::to_string(index) + ": " + reason;
        },
        [&out](int index, const std::string& output) {
            out.push_back(std::to_string(index) + "=" + output);
        });
    return out;
}

TEST(ProcessPool, HandsOutputsBackInJobOrderWhateverOrderTheyFinishIn) {
    // Early jobs take longest, so they finish last when several run at once.
    const auto job = [](int index) {
        ::usleep(static_cast<useconds_t>((5 - index) * 20000));
        return "job" + std::to_string(index);
    };
    // The sleeps fall from 100 ms for job 0 to 20 ms for job 4, so with enough processes the last
    // job finishes first and its output has to be held back.
    const std::vector<std::string> expected{"0=job0", "1=job1", "2=job2", "3=job3", "4=job4"};
    EXPECT_EQ(RunJobs(5, 1, job), expected);
    EXPECT_EQ(RunJobs(5, 4, job), expected);
    // More processes than jobs must work as well.
    EXPECT_EQ(RunJobs(5, 16, job), expected);
}

TEST(ProcessPool, AJobThatDiesOrThrowsStandsForAFailureAndTheOthersGoOn) {
    const auto job = [](int index) -> std::string {
        // Two ways to fail: the abort ends the process by a signal, while the exception ends it
        // with status 1, and the failure texts below tell them apart.
        if (index == 1) std::abort();
        if (index == 2) throw std::runtime_error("no battle");
        return "ok";
    };
    const std::vector<std::string> out = RunJobs(4, 2, job);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], "0=ok");
    // `rfind` with position 0 tests for a prefix; the signal's number after it is left unchecked.
    EXPECT_EQ(out[1].rfind("1=failed 1: the battle's process died of signal", 0), 0u) << out[1];
    EXPECT_EQ(out[2], "2=failed 2: the battle's process exited with status 1");
    EXPECT_EQ(out[3], "3=ok");
}

/// Runs the plan on long-lived processes; each job answers with its process id.
struct LongLivedRun {
    std::vector<std::string> out;
    std::vector<ProcessPool::Footprint> footprints;
};

// Each inner list of `plan` is the work of one process, in the order given.
LongLivedRun RunLongLived(const std::vector<std::vector<int>>& plan, const ProcessPool::Job& job) {
    LongLivedRun run;
    ProcessPool::RunLongLived(
        plan, job,
        [](int index, const std::string& reason) {
            return "failed " + std::to_string(index) + ": " + reason;
        },
        [&run](int index, const std::string& output) {
            run.out.push_back(std::to_string(index) + "=" + output);
        },
        [&run](const ProcessPool::Footprint& f) { run.footprints.push_back(f); });
    return run;
}

std::string Pid() {
    return std::to_string(::getpid());
}

TEST(ProcessPool, LongLivedProcessesRunTheirListsInOrderAndOutputsComeBackInJobOrder) {
    // Each job says which process ran it and how many jobs that process had run before.
    int ranBefore = 0;
    // The reference does not join the processes: each one increments the counter in its own
    // memory, so the count starts at 0 in both.
    const auto job = [&ranBefore](int index) {
        ::usleep(static_cast<useconds_t>((6 - index) * 5000));
        return Pid() + "#" + std::to_string(ranBefore++);
    };
    // The second list is out of numeric order on purpose of the check: its process must run 5, 1,
    // 3, while the sink still receives 0 to 5.
    const LongLivedRun run = RunLongLived({{0, 2, 4}, {5, 1, 3}}, job);
    ASSERT_EQ(run.out.size(), 6u);
    std::vector<std::string> pid(6), ordinal(6);
    for (int i = 0; i < 6; ++i) {
        const std::string& line = run.out[static_cast<std::size_t>(i)];
        ASSERT_EQ(line.rfind(std::to_string(i) + "=", 0), 0u) << line;
        const std::size_t hash = line.find('#');
        // A line looks like "0=1234#0". Indexes here have one digit, so the process id starts at
        // position 2 and runs up to the hash sign.
        pid[i] = line.substr(2, hash - 2);
        ordinal[i] = line.substr(hash + 1);
    }
    EXPECT_EQ(pid[0], pid[2]);
    EXPECT_EQ(pid[2], pid[4]);
    EXPECT_EQ(pid[5], pid[1]);
    EXPECT_EQ(pid[1], pid[3]);
    EXPECT_NE(pid[0], pid[1]);
    EXPECT_NE(pid[0], Pid());
    EXPECT_EQ((std::vector<std::string>{ordinal[0], ordinal[2], ordinal[4]}),
              (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ((std::vector<std::string>{ordinal[5], ordinal[1], ordinal[3]}),
              (std::vector<std::string>{"0", "1", "2"}));
    ASSERT_EQ(run.footprints.size(), 6u);
    for (const ProcessPool::Footprint& f : run.footprints) {
        EXPECT_GT(f.residentBytes, 0u);
        // The job's place in its list, counted from 1 because `jobsRun` includes the job just
        // finished: job 2 is second in {0, 2, 4}, so 2 is expected, and job 3 is last in {5, 1,
        // 3}, so 3.
        const int position = f.process == 0 ? (f.index == 0   ? 1
                                               : f.index == 2 ? 2
                                                              : 3)
                                            : (f.index == 5   ? 1
                                               : f.index == 1 ? 2
                                                              : 3);
        EXPECT_EQ(f.jobsRun, position) << "job " << f.index << " of process " << f.process;
    }
}

TEST(ProcessPool, ALongLivedProcessThatDiesLosesOneJobAndAFreshProcessPlaysTheRest) {
    const auto job = [](int index) -> std::string {
        if (index == 1) std::abort();
        if (index == 3) throw std::runtime_error("no battle");
        return Pid();
    };
    // One list, two processes in turn: the first runs job 0 and dies on job 1, then a fresh one
    // takes 2, 3 and 4.
    const LongLivedRun run = RunLongLived({{0, 1, 2, 3, 4}}, job);
    ASSERT_EQ(run.out.size(), 5u);
    EXPECT_EQ(run.out[1].rfind("1=failed 1: the battle's process died of signal", 0), 0u) << run.out[1];
    // A job that throws gets a different reason here than in the plain form, since its process
    // lives on and there is no exit status to report.
    EXPECT_EQ(run.out[3], "3=failed 3: the battle gave no answer");
    // The job that threw did not end its process: the ones on either side share it.
    EXPECT_EQ(run.out[2].substr(2), run.out[4].substr(2));
    EXPECT_NE(run.out[0].substr(2), run.out[2].substr(2));
    // Jobs 0, 2, 3 and 4 leave a footprint; job 1 took its process down before one could be
    // reported.
    ASSERT_EQ(run.footprints.size(), 4u);
    EXPECT_EQ(run.footprints[0].process, 0);
    EXPECT_EQ(run.footprints[1].process, 1);
    // The count starts again with the fresh process, so job 2 is its first.
    EXPECT_EQ(run.footprints[1].jobsRun, 1);
    // Job 3 counts although it threw, which makes job 4 the third.
    EXPECT_EQ(run.footprints.back().jobsRun, 3);
}

}  // namespace
