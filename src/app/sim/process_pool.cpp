#include "app/sim/process_pool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <vector>

namespace app::sim {

namespace {

struct Child {
    int index = 0;
    pid_t pid = -1;
    int readFd = -1;
};

void WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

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

[[noreturn]] void RunChild(int index, int writeFd, const ProcessPool::Job& job) {
    int status = 0;
    try {
        WriteAll(writeFd, job(index));
    } catch (const std::exception& e) {
        WriteAll(writeFd, std::string());
        std::fprintf(stderr, "job %d: %s\n", index, e.what());
        status = 1;
    }
    ::close(writeFd);
    std::fflush(nullptr);
    // No static destructors: they belong to the parent's copy of the process.
    ::_exit(status);
}

std::optional<Child> Start(int index, const ProcessPool::Job& job) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(fds[0]);
        RunChild(index, fds[1], job);
    }
    ::close(fds[1]);
    return Child{index, pid, fds[0]};
}

std::string Reason(int status) {
    if (WIFSIGNALED(status)) return "the battle's process died of signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status))
        return "the battle's process exited with status " + std::to_string(WEXITSTATUS(status));
    return "the battle's process ended without an answer";
}

}  // namespace

void ProcessPool::Run(int count, int jobs, const Job& job, const Failure& failure, const Sink& sink) {
    jobs = std::max(1, jobs);
    std::vector<Child> running;
    std::map<int, std::string> done;
    int next = 0;
    int nextToSink = 0;
    while (nextToSink < count) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            std::optional<Child> child = Start(next, job);
            if (!child) {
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
            while (::poll(polled.data(), polled.size(), -1) < 0 && errno == EINTR) {
            }
            std::size_t ready = 0;
            while (ready + 1 < polled.size() && polled[ready].revents == 0) ++ready;
            Child child = running[ready];
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(ready));
            std::string output = ReadAll(child.readFd);
            ::close(child.readFd);
            int status = 0;
            while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
            }
            const bool answered = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !output.empty();
            done[child.index] = answered ? std::move(output) : failure(child.index, Reason(status));
        }
        while (done.count(nextToSink) != 0) {
            sink(nextToSink, done[nextToSink]);
            done.erase(nextToSink);
            ++nextToSink;
        }
    }
}

}  // namespace app::sim
