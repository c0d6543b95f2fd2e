#include "app/sim/process_pool.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using app::sim::ProcessPool;

/// Runs `count` jobs on `jobs` processes and returns what reached the sink, in sink order.
std::vector<std::string> RunJobs(int count, int jobs, const ProcessPool::Job& job) {
    std::vector<std::string> out;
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
    const std::vector<std::string> expected{"0=job0", "1=job1", "2=job2", "3=job3", "4=job4"};
    EXPECT_EQ(RunJobs(5, 1, job), expected);
    EXPECT_EQ(RunJobs(5, 4, job), expected);
    EXPECT_EQ(RunJobs(5, 16, job), expected);
}

TEST(ProcessPool, AJobThatDiesOrThrowsStandsForAFailureAndTheOthersGoOn) {
    const auto job = [](int index) -> std::string {
        if (index == 1) std::abort();
        if (index == 2) throw std::runtime_error("no battle");
        return "ok";
    };
    const std::vector<std::string> out = RunJobs(4, 2, job);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], "0=ok");
    EXPECT_EQ(out[1].rfind("1=failed 1: the battle's process died of signal", 0), 0u) << out[1];
    EXPECT_EQ(out[2], "2=failed 2: the battle's process exited with status 1");
    EXPECT_EQ(out[3], "3=ok");
}

}  // namespace
