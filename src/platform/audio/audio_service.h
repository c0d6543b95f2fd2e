#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/sound_request.h"
#include "platform/audio/voice_pool.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/math/random.h"
#include "platform/scene/world_system.h"

namespace platform {

class AudioSource;
class World;

/// The world's sound: `world.Service<AudioService>()`. Output is off until the program turns
/// it on (`SetOutputEnabled`), so that runs without a listener (headless battles, tests) never
/// load a clip or open a device. With output on, the device opens with the first sound; clips
/// are loaded from the content root on first use and kept; a clip that cannot be loaded is
/// reported once and stays silent. At most `AudioDevice::kVoices` sounds play at once; a new
/// one takes a free voice or steals the quietest (the oldest of equals). Game sounds pause
/// while game time stands still (time scale 0) and do not start then; UI sounds and the music
/// go on.
class AudioService : public WorldSystem {
public:
    /// Voice id of a sound that was not started.
    static constexpr std::uint64_t kNoVoice = 0;
    /// How many sounds of one clip may start within `kBunchSeconds`; more are merged into
    /// those (twenty arrows landing together are a few thuds, not twenty).
    static constexpr int kBunchLimit = 3;
    static constexpr double kBunchSeconds = 0.08;

    explicit AudioService(World& world);
    ~AudioService() override;

    /// Turns output on or off (off by default). Turning it off stops every sound.
    void SetOutputEnabled(bool enabled);
    bool OutputEnabled() const { return enabled_; }

    /// Starts a sound; returns its voice id, or `kNoVoice` when nothing plays (output off,
    /// muted, no device, a clip that cannot be loaded, a game sound while game time stands
    /// still, or a bunch of the same clip).
    std::uint64_t Play(const SoundRequest& request);
    /// Opens the device (output on and not muted) and loads the clip now, so that its first
    /// play does not wait for the disk; false when it cannot be played.
    bool Preload(const std::string& clip);
    /// Stops a sound that is still playing; harmless for one that has ended.
    void Stop(std::uint64_t voice);
    /// Whether the sound is still playing (paused counts as playing).
    bool IsPlaying(std::uint64_t voice) const;
    /// Whether the sound is held by a pause of game time.
    bool IsPaused(std::uint64_t voice) const;
    /// Plays an audio source's clip in this frame's render step, when its object has been
    /// placed (effects are activated first and placed right after).
    void Queue(AudioSource& source);

    /// Loops `clip` as the music (replacing the music playing); empty stops it.
    void PlayMusic(const std::string& clip);
    const std::string& Music() const { return music_; }

    // Volumes, 0..1 (clamped); a settings screen sets them.
    void SetSoundVolume(float volume);
    float SoundVolume() const { return soundVolume_; }
    void SetMusicVolume(float volume);
    float MusicVolume() const { return musicVolume_; }
    /// Muted: nothing sounds and no device is opened for it; unmuting brings the music back.
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    /// Whether the sound device is open.
    bool DeviceOpen() const { return device_.IsOpen(); }
    /// Seconds of output since the device opened (where a recording of the mix is now).
    double OutputSeconds() const { return device_.SecondsSinceOpen(); }
    /// Sounds playing now.
    int PlayingCount() const;
    /// Whether a clip has been loaded (or failed to load) so far.
    bool ClipTried(const std::string& clip) const { return clips_.contains(clip); }
    /// Length of a loaded clip in seconds; 0 when it is not loaded.
    double ClipSeconds(const std::string& clip) const;
    /// A pitch within `spread` either side of 1, drawn from the sound's own random source
    /// (never the world's: sound must not change a battle).
    float DrawPitch(float spread);
    /// -1 .. 1: where `position` shows across the screen of the main camera (0 without one).
    float PanAt(Vec3 position) const;

    /// Raised with each sound that starts on a voice (the pitch as played).
    Event<const SoundRequest&> Started;

    /// Starts the queued audio sources and pauses or resumes the game's sounds with game time.
    void Render() override;

private:
    bool Ready();
    AudioClip* Clip(const std::string& path);
    void FreeEnded();
    void ApplyVolume(int voice);
    void ApplyMusicVolume() const;
    void StartMusic();
    void SetGamePaused(bool paused);

    World& world_;
    AudioDevice device_;
    VoicePool voices_{AudioDevice::kVoices};
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::vector<Ref<AudioSource>> queued_;
    std::string music_;
    struct MusicDeleter {
        void operator()(void* music) const;
    };
    std::unique_ptr<void, MusicDeleter> musicData_;
    bool enabled_ = false;
    bool muted_ = false;
    bool gamePaused_ = false;
    Random random_{0x50D};
    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace platform
