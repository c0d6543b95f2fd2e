/*
 * Records the first stop signal in a flag and writes a byte to a pipe, so that both a loop that
 * looks and a `poll` that sleeps notice it. The flag, the pipe and the saved handlers are shared
 * by the whole process, so objects must not overlap in life.
 */
#include "app/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

namespace app {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGPIPE};

volatile std::sig_atomic_t received = 0;
int wakeRead = -1;
int wakeWrite = -1;
struct sigaction previous[std::size(kSignals)];

void OnSignal(int signal) {
    // `write` may change `errno`, which the interrupted code may be about to read.
    const int saved = errno;
    if (received == 0) received = signal;
    // Only async-signal-safe calls here; a full pipe already wakes the reader.
    if (wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakeWrite, &byte, 1);
    }
    errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
    int fds[2];
    // Non-blocking, so the handler cannot hang on a full pipe and `Clear` stops reading once it is
    // empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking call returns with EINTR, and the loop around it looks.
    action.sa_flags = 0;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &previous[i]);
}

StopSignals::~StopSignals() {
    // Handlers go back before the pipe closes, so that `OnSignal` does not write to a closed
    // descriptor.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
    if (wakeRead >= 0) ::close(wakeRead);
    if (wakeWrite >= 0) ::close(wakeWrite);
    wakeRead = wakeWrite = -1;
}

int StopSignals::Received() {
    return received;
}

int StopSignals::WakeFd() {
    return wakeRead;
}

void StopSignals::ForgetInChild() {
    if (wakeRead < 0) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
    ::close(wakeRead);
    ::close(wakeWrite);
    wakeRead = wakeWrite = -1;
    received = 0;
}

void StopSignals::Clear() {
    received = 0;
    char buffer[64];
    while (wakeRead >= 0 && ::read(wakeRead, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace app
