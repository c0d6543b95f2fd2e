#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/sequence.h"

namespace platform {

class Component;

/// Identifies a started sequence so that it can be stopped.
using SequenceId = std::uint64_t;

/// Runs the timed sequences of one world and ends them with their owners.
class SequenceRunner {
public:
    /// Reports an exception that escaped a sequence step: (owner, error).
    using ErrorSink = std::function<void(Component&, std::exception_ptr)>;

    explicit SequenceRunner(ErrorSink onError) : onError_(std::move(onError)) {}

    /// Runs the first step at once; returns 0 when the sequence already finished.
    SequenceId Start(Component& owner, Sequence sequence, double now, long frame);
    void Stop(SequenceId id);
    /// Ends the sequences the component started, at once. A member sequence of the component
    /// that another component's sequence awaits is cancelled: the awaiting sequence goes on
    /// after its `co_await` at the next sequence step (one started by the component is ended).
    void StopOwnedBy(const Component& owner);
    /// Resumes the sequences waiting for seconds or the next frame that are due.
    void RunDue(double now, long frame);
    /// Resumes the sequences waiting for the end of the frame.
    void RunEndOfFrame(double now, long frame);
    std::size_t Count() const;
    void Clear();

private:
    struct Entry {
        SequenceId id;
        Component* owner;
        Sequence sequence;
        std::shared_ptr<SequenceState> state;
        bool stopped = false;
        /// The outermost awaited frame whose owner went; its parent resumes at the next step.
        Sequence::Handle cancelled;
    };

    // Holds off destroying coroutine frames while a step runs, also when the step's error is
    // rethrown out of the runner.
    struct RunningGuard {
        SequenceRunner& runner;
        explicit RunningGuard(SequenceRunner& r) : runner(r) { ++runner.running_; }
        ~RunningGuard() {
            --runner.running_;
            runner.Compact();
        }
        RunningGuard(const RunningGuard&) = delete;
        RunningGuard& operator=(const RunningGuard&) = delete;
    };

    bool Resume(Entry& entry, double now, long frame);
    /// The frames of the entry's chain, root first.
    static std::vector<Sequence::Handle> Chain(const Entry& entry);
    /// Resumes the parent of a cancelled frame; false when there is nothing to do.
    bool ResumeAfterCancel(Entry& entry, double now, long frame);
    void Run(double now, long frame, bool endOfFrame);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    ErrorSink onError_;
    SequenceId lastId_ = 0;
    int running_ = 0;
};

}  // namespace platform
