#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace platform {

/// The sound device behind SDL2_mixer: opened on first need and kept until the end. When no
/// device can be opened (a machine without sound, `SDL_AUDIODRIVER=dummy`) the game stays
/// silent and says so once in the log.
class AudioDevice {
public:
    /// Voices that can sound at once.
    static constexpr int kVoices = 16;
    /// Output sample rate; clips of another rate are converted when loaded.
    static constexpr int kSampleRate = 44100;
    /// Output channels (stereo).
    static constexpr int kChannels = 2;

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Opens the device the first time; later calls give the first call's answer.
    bool Open();
    bool IsOpen() const { return open_; }
    /// Whether opening has been tried (and so whether a device may be in use).
    bool Tried() const { return tried_; }
    /// Seconds of sound the mixer has made since the device opened: where a recording of the
    /// output is now (a sound started now is heard from the next buffer on).
    double SecondsSinceOpen() const;

private:
    static void CountMixed(void* device, std::uint8_t* stream, int bytes);

    bool tried_ = false;
    bool open_ = false;
    bool subsystemStarted_ = false;
    /// Frames mixed so far; counted on the audio thread.
    std::atomic<std::uint64_t> framesMixed_{0};
};

}  // namespace platform
