/*
 * Turns sound requests into SDL2_mixer channels playing loaded clips, and loops one piece of music
 * beside them. A request must first pass several gates: output on, not muted, device open, game
 * time running for game sounds, and not too many recent starts of its clip. The pool then picks a
 * voice, whose index is also the mixer channel number, and volume and panning are set on it. Audio
 * sources queued during a frame start in the render step, which also pauses and resumes game
 * sounds as time stops and runs.
 */
#include "platform/audio/audio_service.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/content/content_library.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// The clamp keeps the result within 0..MIX_MAX_VOLUME; -1 would make Mix_Volume a mere query. A
// full sound after headroom gives 0.7 * 128 = 89.6, so 90.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

/// Room left above the loudest sound: a barrel going off among falling blocks would clip.
constexpr float kHeadroom = 0.7f;
/// The music comes in gently.
constexpr int kMusicFadeInMs = 1500;

/// How far a sound at the screen's edge leans to its side: never all the way, so that a
/// sound on the left still reaches the right ear.
constexpr float kPanWidth = 0.7f;

}  // namespace

void AudioService::MusicDeleter::operator()(void* music) const {
    Mix_FreeMusic(static_cast<Mix_Music*>(music));
}

AudioService::AudioService(World& world) : world_(world) {}

AudioService::~AudioService() {
    if (device_.IsOpen()) {
        // Halted first, so that no channel is playing from a clip when the clips are cleared
        // below. The device itself closes after this body, when the members are destroyed.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // The clips and the music go before the device closes.
    musicData_.reset();
    clips_.clear();
}

void AudioService::SetOutputEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled && device_.IsOpen()) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // The pool must forget the halted sounds too, or their ids would still be found and their
        // voices look taken.
        for (int i = 0; i < voices_.Count(); ++i) voices_.Free(i);
    }
    // The music's name is kept while output is off, so music asked for earlier starts here.
    if (enabled && !music_.empty()) StartMusic();
}

// Output and mute are asked first, so that the device is opened only when something may sound.
// After a failed opening this stays false, as the device keeps its first answer.
bool AudioService::Ready() {
    if (!enabled_ || muted_) return false;
    return device_.Open();
}

float AudioService::DrawPitch(float spread) {
    if (spread <= 0.0f) return 1.0f;
    return 1.0f + random_.Range(-spread, spread);
}

// A clip that fails to load is stored as a null entry. Later calls find that entry and return null
// without reading the disk or warning again.
AudioClip* AudioService::Clip(const std::string& path) {
    auto found = clips_.find(path);
    if (found != clips_.end()) return found->second.get();
    std::string problem;
    std::unique_ptr<AudioClip> clip;
    const ContentLibrary& library = world_.Service<ContentLoader>().Library();
    problem = library.CheckAssetPath(path);
    if (problem.empty()) clip = AudioClip::Load(library.Root() / path, problem);
    if (!clip) Log::Warning("audio: cannot play '" + path + "': " + problem + "; it stays silent");
    // Taken before the move below, which leaves `clip` empty.
    AudioClip* loaded = clip.get();
    clips_.emplace(path, std::move(clip));
    return loaded;
}

double AudioService::ClipSeconds(const std::string& clip) const {
    auto found = clips_.find(clip);
    return found != clips_.end() && found->second ? found->second->Seconds() : 0.0;
}

// The pool is not told when a one-shot ends, so Play calls this before it chooses a voice;
// otherwise a sound still playing could be stolen while an ended one kept its place. Paused
// channels count as playing for Mix_Playing and are not freed.
void AudioService::FreeEnded() {
    for (int i = 0; i < voices_.Count(); ++i) {
        if (voices_.Voices()[static_cast<std::size_t>(i)].id != 0 && Mix_Playing(i) == 0) voices_.Free(i);
    }
}

std::uint64_t AudioService::Play(const SoundRequest& request) {
    if (request.clip.empty()) return kNoVoice;
    if (request.kind == SoundKind::Game && (world_.Time().Stopped() || world_.Time().timeScale < 0.0f))
        return kNoVoice;
    if (!Ready()) return kNoVoice;
    AudioClip* clip = Clip(request.clip);
    if (clip == nullptr) return kNoVoice;
    FreeEnded();
    const double now = device_.SecondsSinceOpen();
    // With three starts of a clip at 1.00, 1.02 and 1.05 s still on their voices, a fourth at 1.07
    // s looks back to 0.99 s, counts three and is dropped.
    if (voices_.StartedSince(request.clip, now - kBunchSeconds) >= kBunchLimit) return kNoVoice;
    Mix_Chunk* chunk = clip->Chunk(request.pitch);
    if (chunk == nullptr) return kNoVoice;
    const int voice = voices_.Choose();
    Mix_HaltChannel(voice);
    if (Mix_PlayChannel(voice, chunk, request.loop ? -1 : 0) < 0) return kNoVoice;
    // Recorded before ApplyVolume, which reads the volume from the pool. This also overwrites the
    // id of a stolen sound.
    const std::uint64_t id = voices_.Start(voice, request.clip, request.volume, request.kind, now);
    ApplyVolume(voice);
    const float pan = std::clamp(request.position ? PanAt(*request.position) : request.pan, -1.0f, 1.0f);
    // Only the far side is turned down; the near side stays at 255. A pan of 0.5 gives left 255 *
    // 0.65 = 165.75, so 166, and right 255.
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan * kPanWidth)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan * kPanWidth)));
    Mix_SetPanning(voice, left, right);
    if (!Started.Empty()) Started.Raise(request);
    return id;
}

bool AudioService::Preload(const std::string& clip) {
    if (clip.empty() || !Ready()) return false;
    return Clip(clip) != nullptr;
}

void AudioService::Stop(std::uint64_t voice) {
    const int channel = voices_.Find(voice);
    // The id of a freed or stolen voice is not found, so an old id cannot halt the sound that now
    // has the channel.
    if (channel < 0) return;
    if (device_.IsOpen()) Mix_HaltChannel(channel);
    voices_.Free(channel);
}

bool AudioService::IsPlaying(std::uint64_t voice) const {
    const int channel = voices_.Find(voice);
    // The mixer is asked as well, because the pool keeps an ended sound until the next FreeEnded.
    return channel >= 0 && device_.IsOpen() && Mix_Playing(channel) != 0;
}

bool AudioService::IsPaused(std::uint64_t voice) const {
    const int channel = voices_.Find(voice);
    return channel >= 0 && device_.IsOpen() && Mix_Paused(channel) != 0;
}

int AudioService::PlayingCount() const {
    if (!device_.IsOpen()) return 0;
    return Mix_Playing(-1);
}

void AudioService::Queue(AudioSource& source) {
    queued_.emplace_back(&source);
}

float AudioService::PanAt(Vec3 position) const {
    Camera* camera = Camera::Main(world_);
    if (camera == nullptr) return 0.0f;
    const Vec3 screen = camera->WorldToScreenPoint(position);
    const float width = camera->PixelSize().x;
    // Without a positive depth the sound is centred; a zero width would divide by zero.
    if (screen.z <= 0.0f || width <= 0.0f) return 0.0f;
    // At x = 960 on a width of 1280 this gives 0.75 * 2 - 1 = 0.5. Places beyond the screen's edge
    // count as the edge.
    return std::clamp(screen.x / width * 2.0f - 1.0f, -1.0f, 1.0f);
}

void AudioService::ApplyVolume(int voice) {
    const VoicePool::Voice& v = voices_.Voices()[static_cast<std::size_t>(voice)];
    // The pool holds the requested volume unscaled, so a change of the sound volume can be applied
    // again and again without drifting. Request 0.5 at sound volume 0.8 gives 0.5 * 0.8 * 0.7 *
    // 128 = 35.84, so 36.
    Mix_Volume(voice, MixerVolume(v.volume * soundVolume_ * kHeadroom));
}

void AudioService::ApplyMusicVolume() const {
    if (device_.IsOpen()) Mix_VolumeMusic(MixerVolume(musicVolume_ * kHeadroom));
}

void AudioService::SetSoundVolume(float volume) {
    soundVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!device_.IsOpen()) return;
    for (int i = 0; i < voices_.Count(); ++i) {
        if (voices_.Voices()[static_cast<std::size_t>(i)].id != 0) ApplyVolume(i);
    }
}

void AudioService::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyMusicVolume();
}

void AudioService::SetMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    if (muted && device_.IsOpen()) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (int i = 0; i < voices_.Count(); ++i) voices_.Free(i);
    }
    // The loaded music was kept while muted, so it needs no new load, but it starts from its
    // beginning with the fade.
    if (!muted && !music_.empty()) StartMusic();
}

void AudioService::PlayMusic(const std::string& clip) {
    // Asking for the same music again changes nothing while it sounds; if it is not sounding, the
    // call goes on and tries to start it.
    if (clip == music_ && (clip.empty() || (device_.IsOpen() && Mix_PlayingMusic() != 0))) return;
    music_ = clip;
    if (device_.IsOpen()) Mix_HaltMusic();
    musicData_.reset();
    if (!clip.empty()) StartMusic();
}

void AudioService::StartMusic() {
    if (!Ready()) return;
    if (!musicData_) {
        const ContentLibrary& library = world_.Service<ContentLoader>().Library();
        std::string problem = library.CheckAssetPath(music_);
        if (problem.empty()) {
            musicData_.reset(Mix_LoadMUS((library.Root() / music_).string().c_str()));
            if (!musicData_) problem = Mix_GetError();
        }
        if (!musicData_) {
            Log::Warning("audio: cannot play the music '" + music_ + "': " + problem + "; it stays silent");
            // Forgetting the name keeps later unmuting or enabling from trying the broken file
            // again.
            music_.clear();
            return;
        }
    }
    // Set before the start, because the fade rises to the volume in force. This also applies a
    // volume chosen before the device was open.
    ApplyMusicVolume();
    Mix_FadeInMusic(static_cast<Mix_Music*>(musicData_.get()), -1, kMusicFadeInMs);
}

void AudioService::SetGamePaused(bool paused) {
    gamePaused_ = paused;
    for (int i = 0; i < voices_.Count(); ++i) {
        const VoicePool::Voice& v = voices_.Voices()[static_cast<std::size_t>(i)];
        if (v.id == 0 || v.kind != SoundKind::Game) continue;
        if (paused) {
            Mix_Pause(i);
        } else {
            Mix_Resume(i);
        }
    }
}

void AudioService::Render() {
    if (!enabled_) {
        // Dropped rather than kept, so that old sounds do not burst out when output is turned on.
        queued_.clear();
        return;
    }
    // Taken out first: a source may queue another while it starts.
    std::vector<Ref<AudioSource>> due;
    due.swap(queued_);
    for (const Ref<AudioSource>& ref : due) {
        AudioSource* source = ref.Get();
        if (source != nullptr && source->IsEnabledInWorld()) source->Play();
    }
    // Stopped game time (the pause menu, or a window out of focus) holds the game's sounds.
    const bool paused = world_.Time().Stopped() || world_.Time().timeScale < 0.0f;
    // Acting on changes alone is enough, since Play refuses new game sounds while time stands
    // still.
    if (paused != gamePaused_ && device_.IsOpen()) SetGamePaused(paused);
}

}  // namespace platform
