#include "platform/time/sequence_runner.h"

#include <algorithm>

#include "platform/scene/component.h"

namespace platform {

SequenceId SequenceRunner::Start(Component& owner, Sequence sequence, double now, long frame) {
    if (!sequence.Valid()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = ++lastId_;
    entry->owner = &owner;
    entry->state = std::make_shared<SequenceState>();
    entry->sequence = std::move(sequence);
    entry->sequence.GetHandle().promise().state = entry->state;
    entry->state->leaf = entry->sequence.GetHandle();
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    bool alive = false;
    {
        RunningGuard guard(*this);
        alive = Resume(ref, now, frame);
    }
    return alive ? ref.id : 0;
}

bool SequenceRunner::Resume(Entry& entry, double now, long frame) {
    SequenceState& state = *entry.state;
    state.now = now;
    state.frame = frame;
    state.wait = SequenceWait::None;
    state.leaf.resume();
    if (state.error) {
        entry.stopped = true;
        std::exception_ptr error = std::exchange(state.error, nullptr);
        onError_(*entry.owner, error);
        return false;
    }
    if (state.done) entry.stopped = true;
    return !entry.stopped;
}

void SequenceRunner::Stop(SequenceId id) {
    for (auto& entry : entries_) {
        if (entry->id == id) entry->stopped = true;
    }
    Compact();
}

std::vector<Sequence::Handle> SequenceRunner::Chain(const Entry& entry) {
    std::vector<Sequence::Handle> chain;
    // Every frame of a running sequence is a Sequence coroutine, so the leaf can be typed.
    for (auto h = Sequence::Handle::from_address(entry.state->leaf.address()); h;) {
        chain.push_back(h);
        std::coroutine_handle<> parent = h.promise().parent;
        h = parent ? Sequence::Handle::from_address(parent.address()) : Sequence::Handle{};
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

void SequenceRunner::StopOwnedBy(const Component& owner) {
    const Object* object = &owner;
    for (auto& entry : entries_) {
        if (entry->stopped) continue;
        if (entry->owner == &owner) {
            entry->stopped = true;
            continue;
        }
        if (entry->state->done) continue;
        const std::vector<Sequence::Handle> chain = Chain(*entry);
        const auto gone = std::find_if(chain.begin(), chain.end(),
                                       [object](Sequence::Handle h) { return h.promise().owner == object; });
        if (gone == chain.end()) continue;
        // Nothing awaits the root: the whole sequence ends.
        if (gone == chain.begin()) {
            entry->stopped = true;
            continue;
        }
        entry->cancelled = *gone;
    }
    Compact();
}

bool SequenceRunner::ResumeAfterCancel(Entry& entry, double now, long frame) {
    const Sequence::Handle cancelled = std::exchange(entry.cancelled, {});
    // The cancelled frame may have ended on its own since (it was stopped from inside a step).
    const std::vector<Sequence::Handle> chain = Chain(entry);
    if (std::find(chain.begin(), chain.end(), cancelled) == chain.end()) return false;
    // The awaiting frame comes out of its co_await; the cancelled frames are freed with the
    // awaited Sequence it holds.
    entry.state->leaf = cancelled.promise().parent;
    Resume(entry, now, frame);
    return true;
}

void SequenceRunner::RunDue(double now, long frame) {
    Run(now, frame, false);
}

void SequenceRunner::RunEndOfFrame(double now, long frame) {
    Run(now, frame, true);
}

void SequenceRunner::Run(double now, long frame, bool endOfFrame) {
    RunningGuard guard(*this);
    // Sequences started while running wait for the next pass.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.stopped) continue;
        if (entry.cancelled && ResumeAfterCancel(entry, now, frame)) continue;
        const SequenceState& s = *entry.state;
        bool due = false;
        switch (s.wait) {
            case SequenceWait::Seconds:
                // A small tolerance keeps summed frame times from missing the frame they reach.
                due = !endOfFrame && frame > s.suspendedFrame && now + 1e-6 >= s.wakeTime;
                break;
            case SequenceWait::NextFrame:
                due = !endOfFrame && frame > s.suspendedFrame;
                break;
            case SequenceWait::EndOfFrame:
                due = endOfFrame;
                break;
            case SequenceWait::None:
                break;
        }
        if (due) Resume(entry, now, frame);
    }
}

std::size_t SequenceRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void SequenceRunner::Clear() {
    for (auto& entry : entries_) entry->stopped = true;
    Compact();
}

void SequenceRunner::Compact() {
    // Frames are only destroyed when no sequence is mid-step, so a step may stop itself.
    if (running_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->stopped; });
}

}  // namespace platform
