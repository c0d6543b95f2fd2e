/*
 * Loads a sound through SDL_mixer and hands out chunks of it at a requested pitch. Chunk returns
 * the original for normal pitch and otherwise looks in a cache, calling Resample on a miss. The
 * clip owns all these chunks, so the returned pointers are valid only as long as it lives.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/audio/audio_device.h"

namespace platform {
namespace {

constexpr int kBytesPerFrame = 2 * AudioDevice::kChannels;
/// Pitches outside this range are clamped: beyond it a clip stops sounding like itself.
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

}  // namespace

void AudioClip::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

AudioClip::AudioClip(ChunkPtr chunk) : original_(std::move(chunk)) {}

AudioClip::~AudioClip() = default;

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string& problem) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) {
        problem = Mix_GetError();
        return nullptr;
    }
    return std::unique_ptr<AudioClip>(new AudioClip(ChunkPtr(chunk)));
}

double AudioClip::Seconds() const {
    return static_cast<double>(original_->alen) / kBytesPerFrame / AudioDevice::kSampleRate;
}

Mix_Chunk* AudioClip::Chunk(float pitch) {
    // An integer key makes nearly equal pitches share one copy: 1.234 becomes 123, 1.004 becomes
    // 100 and uses the original, and 10 is clamped to 4 and becomes 400.
    const int key = static_cast<int>(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * 100.0f));
    if (key == 100) return original_.get();
    auto found = pitched_.find(key);
    if (found != pitched_.end()) return found->second.get();
    ChunkPtr made = Resample(*original_, static_cast<float>(key) / 100.0f);
    // The raw pointer is taken before the move, which leaves `made` empty.
    Mix_Chunk* chunk = made.get();
    pitched_.emplace(key, std::move(made));
    return chunk;
}

AudioClip::ChunkPtr AudioClip::Resample(const Mix_Chunk& source, float pitch) {
    const std::size_t inFrames = source.alen / kBytesPerFrame;
    // Faster playback needs fewer frames: 1000 frames at pitch 2 become 500.
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(inFrames) / pitch);
    const std::size_t bytes = std::max<std::size_t>(outFrames, 1) * kBytesPerFrame;
    // The mixer frees the buffer with SDL_free when the chunk is freed (allocated = 1).
    auto* out = static_cast<std::int16_t*>(SDL_calloc(bytes, 1));
    const auto* in = reinterpret_cast<const std::int16_t*>(source.abuf);
    // The check on `inFrames` keeps the unsigned `inFrames - 2` below from wrapping; a shorter
    // source leaves the zeroed buffer silent.
    for (std::size_t f = 0; f < outFrames && inFrames > 1; ++f) {
        const double at = static_cast<double>(f) * pitch;
        // Capping `i` keeps frame `i + 1` inside the source. With 4 frames at pitch 0.5, output
        // frame 3 reads position 1.5, midway between frames 1 and 2; frame 7 reads 3.5, which
        // becomes `i` 2 and `frac` 1, the last frame.
        const auto i = std::min(static_cast<std::size_t>(at), inFrames - 2);
        const double frac = std::min(at - static_cast<double>(i), 1.0);
        for (int c = 0; c < AudioDevice::kChannels; ++c) {
            const double a = in[i * AudioDevice::kChannels + c];
            const double b = in[(i + 1) * AudioDevice::kChannels + c];
            out[f * AudioDevice::kChannels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
    if (chunk == nullptr) {
        SDL_free(out);
        return nullptr;
    }
    // Mix_QuickLoad_RAW leaves the buffer with the caller; without this flag, freeing the chunk
    // would leak it.
    chunk->allocated = 1;
    chunk->volume = source.volume;
    return ChunkPtr(chunk);
}

}  // namespace platform
