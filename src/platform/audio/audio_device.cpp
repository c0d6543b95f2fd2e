#include "platform/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <string>

#include "platform/base/log.h"

namespace platform {
namespace {

/// Frames the mixer fills at once: about 23 ms at 44.1 kHz, short enough that a sound starts
/// with the picture.
constexpr int kBufferFrames = 1024;

/// ALSA prints its own errors to standard error while SDL looks for a device; on a machine
/// without sound that is a screenful of "errors" for what is only silence. Held quiet while the
/// device is tried (when ALSA is loaded at all), then given back its usual printing.
class QuietAlsa {
public:
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (library_ == nullptr) return;
        setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setHandler_ != nullptr) setHandler_(&Silent);
    }
    ~QuietAlsa() {
        if (setHandler_ != nullptr) setHandler_(nullptr);
        if (library_ != nullptr) dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void Silent(const char*, int, const char*, int, const char*, ...) {}

    void* library_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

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
    const QuietAlsa quiet;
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
