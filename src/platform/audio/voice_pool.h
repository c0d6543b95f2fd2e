#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Who a voice's sound belongs to: game sounds pause with game time, UI sounds do not.
enum class SoundKind { Game, Ui };

/// The book of what each of the device's voices is playing. It chooses the voice for a new
/// sound: a free one, else the quietest, the oldest of equals, so that a sound always plays.
class VoicePool {
public:
    struct Voice {
        /// 0 when the voice is free.
        std::uint64_t id = 0;
        std::string clip;
        float volume = 0.0f;
        SoundKind kind = SoundKind::Game;
        /// Real seconds at the start.
        double startedAt = 0.0;
    };

    explicit VoicePool(int voices) : voices_(static_cast<std::size_t>(voices)) {}

    /// The voice a new sound should take (the one it steals if none is free).
    int Choose() const;
    /// Records a sound started on `voice`; returns its id.
    std::uint64_t Start(int voice, std::string clip, float volume, SoundKind kind, double now);
    /// Marks the voice free.
    void Free(int voice) { voices_.at(static_cast<std::size_t>(voice)) = {}; }
    /// The voice playing sound `id`, or -1 when it has ended or was stolen.
    int Find(std::uint64_t id) const;
    /// Sounds of `clip` started since `since`.
    int StartedSince(const std::string& clip, double since) const;

    const std::vector<Voice>& Voices() const { return voices_; }
    int Count() const { return static_cast<int>(voices_.size()); }

private:
    std::vector<Voice> voices_;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
