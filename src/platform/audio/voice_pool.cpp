/*
 * Records which sound holds each voice and picks the voice for the next one. Ids count up from 1
 * and are not reused, so the id of a replaced sound finds nothing.
 */
#include "platform/audio/voice_pool.h"

namespace platform {

int VoicePool::Choose() const {
    int best = 0;
    for (int i = 0; i < Count(); ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.id == 0) return i;
        const Voice& b = voices_[static_cast<std::size_t>(best)];
        // Volumes 0.5, 0.2, 0.2 started at 1, 3 and 2 s choose index 2.
        if (v.volume < b.volume || (v.volume == b.volume && v.startedAt < b.startedAt)) best = i;
    }
    return best;
}

std::uint64_t VoicePool::Start(int voice, std::string clip, float volume, SoundKind kind, double now) {
    const std::uint64_t id = nextId_++;
    voices_.at(static_cast<std::size_t>(voice)) = {id, std::move(clip), volume, kind, now};
    return id;
}

int VoicePool::Find(std::uint64_t id) const {
    // Free voices carry id 0, so without this a search for 0 would find one.
    if (id == 0) return -1;
    for (int i = 0; i < Count(); ++i) {
        if (voices_[static_cast<std::size_t>(i)].id == id) return i;
    }
    return -1;
}

int VoicePool::StartedSince(const std::string& clip, double since) const {
    int count = 0;
    for (const Voice& v : voices_) {
        if (v.id != 0 && v.clip == clip && v.startedAt >= since) ++count;
    }
    return count;
}

}  // namespace platform
