/*
 * Checks .wav and .ogg content by loading it with SDL2_mixer and returns the problem as text,
 * empty when there is none. The check is registered for both extensions during static
 * initialisation. It uses a mixer that is already open, or else opens a silent one that later
 * checks share. Music only has to load, while other clips are measured as well.
 */
#include "platform/audio/clip_check.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "platform/audio/audio_device.h"
#include "platform/content/asset_file_checks.h"

namespace platform {
namespace {

/// Decoding needs an open mixer. When nothing has opened one, the check opens one on SDL's
/// dummy driver, which plays into nothing, so that validating never touches a sound device.
class Decoder {
public:
    bool Ready(std::string& problem) {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // A mixer opened elsewhere is used as it is; `opened_` then stays false, so the destructor
        // does not close it.
        if (Mix_QuerySpec(&frequency, &format, &channels) != 0) return true;
        if (tried_) {
            // A failed start is not tried again: every later check reports the first problem.
            problem = problem_;
            return false;
        }
        tried_ = true;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        // The hint matters only while the subsystem starts; left set, it would force a later audio
        // start onto the dummy driver too.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!started ||
            Mix_OpenAudio(AudioDevice::kSampleRate, AUDIO_S16SYS, AudioDevice::kChannels, 1024) != 0) {
            problem_ = problem = std::string("the sound decoder cannot start: ") + SDL_GetError();
            return false;
        }
        opened_ = true;
        return true;
    }
    ~Decoder() {
        if (!opened_) return;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    bool tried_ = false;
    bool opened_ = false;
    std::string problem_;
};

Decoder& TheDecoder() {
    static Decoder decoder;
    return decoder;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

std::string CheckFile(const std::filesystem::path& file, const std::string& path) {
    return ClipCheck::Check(file, path);
}

const bool kRegistered =
    AssetFileChecks::Register(".wav", &CheckFile) && AssetFileChecks::Register(".ogg", &CheckFile);

}  // namespace

bool ClipCheck::IsMusic(const std::string& path) {
    return path.starts_with("sounds/music/");
}

std::string ClipCheck::Check(const std::filesystem::path& file, const std::string& path) {
    (void)kRegistered;
    std::string problem;
    if (!TheDecoder().Ready(problem)) return problem;
    if (IsMusic(path)) {
        Mix_Music* music = Mix_LoadMUS(file.string().c_str());
        if (music == nullptr)
            return "'" + path + "' is not a sound clip SDL2_mixer can read: " + Mix_GetError();
        Mix_FreeMusic(music);
        return "";
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) return "'" + path + "' is not a sound clip SDL2_mixer can read: " + Mix_GetError();
    // Loading converts the clip to the mixer's format. In 16-bit stereo a frame is 4 bytes, so
    // 352800 bytes are 88200 frames, or 2 s at 44100 Hz.
    const double seconds =
        static_cast<double>(chunk->alen) / (2.0 * AudioDevice::kChannels) / AudioDevice::kSampleRate;
    Mix_FreeChunk(chunk);
    // A clip of exactly the limit is refused too.
    if (seconds >= kMaxSeconds)
        return "'" + path + "' is " + Seconds(seconds) + " s long; a clip other than music must be under " +
               Seconds(kMaxSeconds) + " s";
    return "";
}

}  // namespace platform
