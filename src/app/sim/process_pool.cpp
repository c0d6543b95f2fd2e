/*
 * Runs jobs in forked children that send their output back through pipes, while the parent polls
 * the pipes, reaps the children and releases results in job order. Finished outputs wait in a map
 * keyed by job index until the earlier ones are in. `Run` forks once per job and takes everything
 * up to the pipe's end as the answer; `RunLongLived` keeps a child for a whole list, so its
 * answers carry a header with their size. Both leave their wait when a stop signal comes, kill
 * what still runs and hand over what is finished.
 */
#include "app/sim/process_pool.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/stop_signals.h"
#include "platform/services/heap_stats.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace app::sim {

namespace {

struct Child {
    int index = 0;
    pid_t pid = -1;
    int readFd = -1;
};

// A pipe may accept only part of the text, so the rest is offered again from `written` on; an
// interrupted write is repeated.
void WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

// Blocks until every write end of the pipe is closed, since only then does `read` return 0.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

/// In a child just forked: it dies with its parent, even when the parent is killed outright,
/// and dies of the stop signals as any process does.
void BecomeChild(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have gone before the line above: then nobody waits for this child.
    if (::getppid() != parent) ::_exit(1);
    StopSignals::ForgetInChild();
}

/// Kills the child and waits for it.
void Stop(pid_t pid) {
    ::kill(pid, SIGKILL);
    // Reaping keeps the killed child from staying behind as a zombie; a signal during the wait
    // only repeats it.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

/// Waits until one of `polled` is ready or a stop signal arrives; false on the signal.
bool PollOrStop(std::vector<pollfd>& polled) {
    // The wake descriptor joins the set, so that the endless poll can return for it as well as for
    // a child.
    const int wake = StopSignals::WakeFd();
    if (wake >= 0) polled.push_back({wake, POLLIN, 0});
    for (;;) {
        if (StopSignals::Received() != 0) return false;
        if (::poll(polled.data(), polled.size(), -1) >= 0) break;
        if (errno != EINTR) break;
    }
    // Callers match `polled` by position with their own lists, so the extra entry must go before
    // they read the results.
    if (wake >= 0) polled.pop_back();
    return StopSignals::Received() == 0;
}

/// Hands every output that is in to `sink`, in job order, gaps and all: the run stops.
void SinkTheRest(std::map<int, std::string>& done, const ProcessPool::Sink& sink) {
    for (const auto& [index, output] : done) sink(index, output);
    done.clear();
}

[[noreturn]] void RunChild(int index, int writeFd, const ProcessPool::Job& job) {
    int status = 0;
    try {
        WriteAll(writeFd, job(index));
    } catch (const std::exception& e) {
        // Empty text writes no bytes: the parent learns of the failure from the exit status and
        // the missing output.
        WriteAll(writeFd, std::string());
        std::fprintf(stderr, "job %d: %s\n", index, e.what());
        status = 1;
    }
    ::close(writeFd);
    // `_exit` skips the flushing of stdio buffers, so it is done by hand.
    std::fflush(nullptr);
    // No static destructors: they belong to the parent's copy of the process.
    ::_exit(status);
}

std::optional<Child> Start(int index, const ProcessPool::Job& job) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    // Text still buffered at the fork would exist in both processes and be printed twice.
    std::fflush(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        BecomeChild(parent);
        ::close(fds[0]);
        // Never returns, so the child cannot run on into the parent's code below.
        RunChild(index, fds[1], job);
    }
    ::close(fds[1]);
    // The parent has closed its write end by now. The pipe therefore ends when this child does,
    // and children forked later do not inherit a copy that would hold it open.
    return Child{index, pid, fds[0]};
}

// `status` is the raw value from `waitpid`. A job that returned empty text normally is reported
// here as exited with status 0.
std::string Reason(int status) {
    if (WIFSIGNALED(status)) return "the battle's process died of signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status))
        return "the battle's process exited with status " + std::to_string(WEXITSTATUS(status));
    return "the battle's process ended without an answer";
}

/// A long-lived process and the jobs it still owes.
struct Worker {
    // The number reported with footprints; a replacement process gets a new one.
    int process = 0;
    /// Its list of the plan, and how many jobs are on it.
    int list = 0;
    std::size_t count = 0;
    // Counts across replacements and doubles as the position in the list where the next process
    // begins, while `jobsRun` starts again with each process.
    std::size_t answered = 0;
    int jobsRun = 0;
    pid_t pid = -1;
    int readFd = -1;
    // Bytes read but not yet a whole answer; one read may end mid-header or mid-output.
    std::string pending;
};

/// One answer of a long-lived process: a header line "index resident heap size", then the
/// output's bytes.
std::string Record(int index, const std::string& output) {
    // Job 7 with output "win" gives "7 <resident> <heap> 3", a newline, then "win". The size lets
    // an output hold newlines of its own.
    return std::to_string(index) + " " + std::to_string(ProcessPool::ResidentBytes()) + " " +
           std::to_string(platform::HeapStats::UsedBytes()) + " " + std::to_string(output.size()) + "\n" +
           output;
}

[[noreturn]] void RunLongLivedChild(const Worker& worker, int writeFd, const ProcessPool::Plan& plan,
                                    const ProcessPool::Job& job) {
    // The child works on its copy of `worker` from the moment of the fork, so a replacement
    // resumes after the jobs already answered or lost.
    for (std::size_t i = worker.answered; i < worker.count; ++i) {
        const int index = plan.job(worker.list, i);
        std::string output;
        try {
            output = job(index);
        } catch (const std::exception& e) {
            // An empty answer stands for a failure; the process goes on with the next job.
            std::fprintf(stderr, "job %d: %s\n", index, e.what());
        }
        WriteAll(writeFd, Record(index, output));
    }
    ::close(writeFd);
#if defined(__SANITIZE_ADDRESS__)
    // `_exit` skips the leak check that runs at exit; what many battles left behind shows here.
    const int leaked = __lsan_do_recoverable_leak_check();
#else
    const int leaked = 0;
#endif
    std::fflush(nullptr);
    ::_exit(leaked != 0 ? 1 : 0);
}

bool StartLongLived(Worker& worker, const ProcessPool::Plan& plan, const ProcessPool::Job& job) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    std::fflush(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        BecomeChild(parent);
        ::close(fds[0]);
        RunLongLivedChild(worker, fds[1], plan, job);
    }
    ::close(fds[1]);
    // Only the parent gets here. `answered` is left alone because it belongs to the list, but half
    // an answer from a dead process must not be joined to the new one's bytes.
    worker.pid = pid;
    worker.readFd = fds[0];
    worker.pending.clear();
    worker.jobsRun = 0;
    return true;
}

/// Takes every whole answer out of the worker's buffer.
void TakeAnswers(Worker& worker, std::map<int, std::string>& done, const ProcessPool::Failure& failure,
                 const ProcessPool::FootprintSink& footprint) {
    for (;;) {
        const std::size_t eol = worker.pending.find('\n');
        if (eol == std::string::npos) return;
        long long index = 0;
        unsigned long long resident = 0;
        unsigned long long heap = 0;
        unsigned long long size = 0;
        if (std::sscanf(worker.pending.c_str(), "%lld %llu %llu %llu", &index, &resident, &heap, &size) != 4)
            return;
        // The header is in but the output may not be. With "7 100 50 3" the newline is at 10, so
        // 10 + 1 + 3 = 14 bytes are needed before anything is taken.
        if (worker.pending.size() < eol + 1 + size) return;
        std::string output = worker.pending.substr(eol + 1, size);
        worker.pending.erase(0, eol + 1 + size);
        ++worker.answered;
        ++worker.jobsRun;
        const int job = static_cast<int>(index);
        // An empty output is how the child reports a job that threw, so it becomes a failure while
        // the process carries on.
        done[job] = output.empty() ? failure(job, "the battle gave no answer") : std::move(output);
        if (footprint) footprint({worker.process, worker.jobsRun, job, resident, heap});
    }
}

}  // namespace

std::size_t ProcessPool::ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    // The second field of statm is the resident size, counted in pages.
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

ProcessPool::Plan ProcessPool::Plan::Of(std::vector<std::vector<int>> lists) {
    // Both lookups share ownership of one copy of the lists, so the plan can be copied and can
    // outlive the argument.
    auto shared = std::make_shared<const std::vector<std::vector<int>>>(std::move(lists));
    Plan plan;
    plan.processes = static_cast<int>(shared->size());
    plan.size = [shared](int list) { return (*shared)[static_cast<std::size_t>(list)].size(); };
    plan.job = [shared](int list, std::size_t i) { return (*shared)[static_cast<std::size_t>(list)][i]; };
    return plan;
}

void ProcessPool::RunLongLived(const Plan& plan, const Job& job, const Failure& failure, const Sink& sink,
                               const FootprintSink& footprint) {
    std::vector<Worker> workers;
    for (int list = 0; list < plan.processes; ++list) {
        const std::size_t count = plan.size(list);
        // Empty lists get no process, and numbering stays dense: sizes 3, 0, 2 give processes 0
        // and 1 for lists 0 and 2.
        if (count == 0) continue;
        Worker& worker = workers.emplace_back();
        worker.process = static_cast<int>(workers.size()) - 1;
        worker.list = list;
        worker.count = count;
    }
    int nextProcess = static_cast<int>(workers.size());
    std::map<int, std::string> done;
    int nextToSink = 0;
    // Stops at the first gap: with 0, 1 and 3 in, it delivers 0 and 1 and holds 3 until 2 arrives.
    auto flush = [&] {
        while (done.count(nextToSink) != 0) {
            sink(nextToSink, done[nextToSink]);
            done.erase(nextToSink);
            ++nextToSink;
        }
    };
    auto start = [&](Worker& worker) {
        // A process that cannot start answers nothing: its jobs are failures, in order.
        if (StartLongLived(worker, plan, job)) return;
        for (; worker.answered < worker.count; ++worker.answered) {
            const int index = plan.job(worker.list, worker.answered);
            done[index] = failure(index, "could not start a process for the battle");
        }
    };
    for (Worker& worker : workers) start(worker);
    for (;;) {
        std::vector<pollfd> polled;
        // `owners[i]` belongs to `polled[i]`. The pointers stay valid because `workers` no longer
        // grows once the loop has begun.
        std::vector<Worker*> owners;
        for (Worker& w : workers) {
            // A negative descriptor marks a worker with no process running.
            if (w.readFd < 0) continue;
            polled.push_back({w.readFd, POLLIN, 0});
            owners.push_back(&w);
        }
        if (polled.empty()) break;
        if (!PollOrStop(polled)) {
            for (Worker& w : workers) {
                if (w.readFd < 0) continue;
                Stop(w.pid);
                ::close(w.readFd);
                w.readFd = -1;
            }
            flush();
            SinkTheRest(done, sink);
            return;
        }
        for (std::size_t i = 0; i < polled.size(); ++i) {
            if (polled[i].revents == 0) continue;
            Worker& worker = *owners[i];
            char buffer[65536];
            // One read per ready pipe and round, so a worker with much to say does not hold up the
            // others.
            ssize_t n = ::read(worker.readFd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                worker.pending.append(buffer, static_cast<std::size_t>(n));
                TakeAnswers(worker, done, failure, footprint);
                continue;
            }
            ::close(worker.readFd);
            worker.readFd = -1;
            int status = 0;
            while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
            }
            // The pipe closed after the last answer: the list is finished and needs no new
            // process.
            if (worker.answered >= worker.count) continue;
            // The job it was running died with it; a fresh process plays the rest.
            const int lost = plan.job(worker.list, worker.answered++);
            done[lost] = failure(lost, Reason(status));
            // With 5 jobs and 2 answered, the job at position 2 is recorded as lost and the new
            // process starts at position 3.
            if (worker.answered < worker.count) {
                worker.process = nextProcess++;
                start(worker);
            }
        }
        flush();
    }
}

void ProcessPool::Run(int count, int jobs, const Job& job, const Failure& failure, const Sink& sink) {
    // With no slot at all nothing would start and the loop below would never end.
    jobs = std::max(1, jobs);
    std::vector<Child> running;
    std::map<int, std::string> done;
    int next = 0;
    int nextToSink = 0;
    // Counts delivered outputs, not started jobs, so the loop lasts until the final one has
    // reached the sink.
    while (nextToSink < count && StopSignals::Received() == 0) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            std::optional<Child> child = Start(next, job);
            if (!child) {
                // A failed start takes up no slot; its failure waits in `done` for its turn like
                // any other output.
                done[next] = failure(next, "could not start a process for the battle");
            } else {
                running.push_back(*child);
            }
            ++next;
        }
        if (!running.empty()) {
            // Whichever child has written or closed its pipe first; its output is short, so it
            // reads at once.
            std::vector<pollfd> polled;
            for (const Child& c : running) polled.push_back({c.readFd, POLLIN, 0});
            if (!PollOrStop(polled)) break;
            std::size_t ready = 0;
            while (ready + 1 < polled.size() && polled[ready].revents == 0) ++ready;
            // Copied out first, because the erase below shifts the entries of `running`.
            Child child = running[ready];
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(ready));
            // Reading comes before `waitpid`: a child whose output overfills the pipe blocks in
            // its write and could not exit until someone reads.
            std::string output = ReadAll(child.readFd);
            ::close(child.readFd);
            int status = 0;
            while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
            }
            // All three must hold, so partial text from a child that crashed or threw is dropped
            // in favour of the failure.
            const bool answered = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !output.empty();
            done[child.index] = answered ? std::move(output) : failure(child.index, Reason(status));
        }
        while (done.count(nextToSink) != 0) {
            sink(nextToSink, done[nextToSink]);
            done.erase(nextToSink);
            ++nextToSink;
        }
    }
    if (StopSignals::Received() == 0) return;
    // Only a stop leads here. The children still running are killed and their jobs get no entry,
    // not even a failure.
    for (const Child& c : running) {
        Stop(c.pid);
        ::close(c.readFd);
    }
    SinkTheRest(done, sink);
}

}  // namespace app::sim
