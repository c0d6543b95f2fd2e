#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "platform/base/log.h"

namespace platform {
namespace {

/// Frames the mixer fills at once: about 23 ms at 44.1 kHz, short enough that a sound starts
/// with the picture.
constexpr int kBufferFrames = 1024;

}  // namespace

AudioDevice::~AudioDevice() {
    if (open_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::Open() {
    if (tried_) return open_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("audio: no sound device (") + SDL_GetError() + "); the game plays silently");
        return false;
    }
    subsystemStarted_ = true;
    // The dummy driver plays into nothing: for the player that is no device at all.
    if (const char* driver = SDL_GetCurrentAudioDriver();
        driver != nullptr && std::string(driver) == "dummy") {
        Log::Info("audio: no sound device (SDL_AUDIODRIVER=dummy); the game plays silently");
        return false;
    }
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
        Log::Info(std::string("audio: no sound device (") + Mix_GetError() + "); the game plays silently");
        return false;
    }
    Mix_AllocateChannels(kVoices);
    Mix_SetPostMix(&AudioDevice::CountMixed, this);
    open_ = true;
    return true;
}

void AudioDevice::CountMixed(void* device, std::uint8_t*, int bytes) {
    static_cast<AudioDevice*>(device)->framesMixed_ += static_cast<std::uint64_t>(bytes) / (2 * kChannels);
}

double AudioDevice::SecondsSinceOpen() const {
    return static_cast<double>(framesMixed_.load()) / kSampleRate;
}

}  // namespace platform
