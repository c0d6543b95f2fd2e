#pragma once

namespace app {

/// Turns SIGINT, SIGTERM and SIGPIPE into a request to stop that a run's loop reads between
/// steps, instead of the process dying on the spot (or, under SDL's own handlers, playing on):
/// installed for as long as the object lives, then the handlers before come back.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The signal that asked to stop, or 0 while none has.
    static int Received();
    /// Becomes readable when a stop signal arrives, so that a `poll` wakes for it; -1 while no
    /// `StopSignals` lives.
    static int WakeFd();
    /// The exit status of a run stopped by `signal`: 128 + its number (130 for SIGINT, 143 for
    /// SIGTERM).
    static int ExitStatus(int signal) { return 128 + signal; }
    /// In a child just forked: the default handlers again and none of the parent's descriptors,
    /// so that the child dies of these signals as any process does.
    static void ForgetInChild();
    /// For tests: as if no signal had arrived.
    static void Clear();
};

}  // namespace app
