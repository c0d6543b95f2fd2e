#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace platform {

/// One sound clip decoded by SDL2_mixer into the device's format (16-bit stereo), with the
/// pitched copies made of it so far. Needs the audio device open.
class AudioClip {
public:
    /// The clip in `file` (WAV or OGG); nullptr with `problem` set when it cannot be read.
    static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file, std::string& problem);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The clip played `pitch` times as fast (and as high); pitches are rounded to hundredths
    /// and each copy is made once.
    Mix_Chunk* Chunk(float pitch);
    /// Length at normal pitch.
    double Seconds() const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    explicit AudioClip(ChunkPtr chunk);
    static ChunkPtr Resample(const Mix_Chunk& source, float pitch);

    ChunkPtr original_;
    std::map<int, ChunkPtr> pitched_;
};

}  // namespace platform
