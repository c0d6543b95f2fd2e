/*
 * Turns game moments into requests to the audio service. A moment's method asks `Ready` for the
 * authored cues, returns when there are none, and otherwise hands the fitting cue to `Play`, which
 * applies its interval, volume and pitch. State kept between calls shapes the result: when each
 * cue last played, the times of recent knocks, and the points collected since the last slingshot
 * release.
 */
#include "core/sounds/game_sound_player.h"

#include <algorithm>
#include <exception>

#include "platform/audio/audio_service.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"

namespace Core::Sounds {

GameSoundPlayer::GameSoundPlayer(platform::World& world) : _world(&world) {}

GameSoundPlayer& GameSoundPlayer::Of(platform::World& world) {
    return world.Service<GameSoundPlayer>();
}

const GameSounds* GameSoundPlayer::Ready() {
    if (!_world->Service<platform::AudioService>().OutputEnabled()) return nullptr;
    // A failed read is remembered too, so the file is tried and the warning logged only once, not
    // at every moment.
    if (_sounds || _loadFailed) return _sounds.get();
    try {
        _sounds = _world->Service<platform::ContentLoader>().LoadData<GameSounds>({kSoundsAsset});
    } catch (const std::exception& e) {
        _loadFailed = true;
        platform::Log::Warning(std::string("sounds: the game's sounds cannot be read (") + e.what() +
                               "); its moments stay silent");
    }
    return _sounds.get();
}

double GameSoundPlayer::Now() const {
    return _world->Time().realtimeSinceStartup;
}

void GameSoundPlayer::Play(const SoundCue& cue, std::optional<platform::Vec3> position, float pitch) {
    if (cue._clip.Empty()) return;
    const double now = Now();
    // A cue asked for too soon is dropped, not queued: with an interval of 0.1 s, a request 0.04 s
    // after the last sound plays nothing.
    if (cue._minInterval > 0.0f) {
        auto last = _lastPlayed.find(&cue);
        if (last != _lastPlayed.end() && now - last->second < cue._minInterval) return;
    }
    platform::AudioService& audio = _world->Service<platform::AudioService>();
    platform::SoundRequest request;
    request.clip = cue._clip.path;
    request.volume = cue._volume;
    request.pitch = pitch * audio.DrawPitch(cue._pitchSpread);
    request.position = position;
    // Only a sound that got a voice starts the interval, so a refused one does not block the next
    // attempt. The keys are addresses inside `_sounds`, which stay valid because it is never
    // replaced once loaded.
    if (audio.Play(request) != platform::AudioService::kNoVoice) _lastPlayed[&cue] = now;
}

void GameSoundPlayer::Preload() {
    const GameSounds* s = Ready();
    if (s == nullptr) return;
    platform::AudioService& audio = _world->Service<platform::AudioService>();
    // A cue left out of this list still plays, but is not loaded ahead; the music is not in it.
    for (const SoundCue* cue :
         {&s->_slingshotStretch, &s->_slingshotRelease, &s->_stickmanPoint, &s->_bigStickmanPoint,
          &s->_explosiveBarrelPoint, &s->_ballCopied, &s->_warriorArrived, &s->_bowRelease,
          &s->_arrowHitBlock, &s->_blockLoose, &s->_blockBreak, &s->_collapse, &s->_win, &s->_fail}) {
        audio.Preload(cue->_clip.path);
    }
}

void GameSoundPlayer::SlingshotStretched(platform::Vec3 position) {
    if (const GameSounds* s = Ready()) Play(s->_slingshotStretch, position);
}

void GameSoundPlayer::SlingshotReleased(platform::Vec3 position) {
    const GameSounds* s = Ready();
    if (s == nullptr) return;
    _pointsThisThrow = 0;
    Play(s->_slingshotRelease, position);
    platform::AudioService& audio = _world->Service<platform::AudioService>();
    // Music is started only when none is set, so later throws do not restart it.
    if (audio.Music().empty() && !s->_music.Empty()) audio.PlayMusic(s->_music.path);
}

void GameSoundPlayer::PointCollected(Bastions::WarriorType type, platform::Vec3 position) {
    const GameSounds* s = Ready();
    if (s == nullptr) return;
    // With a step of 0.05 and a maximum of 1.6, a throw's first point plays at 1.0, the third at
    // 1.1, and the thirteenth and later ones at 1.6.
    const float pitch =
        std::min(s->_pointPitchMax, 1.0f + s->_pointPitchStep * static_cast<float>(_pointsThisThrow));
    ++_pointsThisThrow;
    switch (type) {
        case Bastions::WarriorType::Stickman:
            Play(s->_stickmanPoint, position, pitch);
            break;
        case Bastions::WarriorType::BigStickman:
            Play(s->_bigStickmanPoint, position, pitch);
            break;
        case Bastions::WarriorType::ExplosiveBarrel:
            Play(s->_explosiveBarrelPoint, position, pitch);
            break;
    }
}

void GameSoundPlayer::BallCopied(platform::Vec3 position) {
    if (const GameSounds* s = Ready()) Play(s->_ballCopied, position);
}

void GameSoundPlayer::WarriorArrived(platform::Vec3 position) {
    if (const GameSounds* s = Ready()) Play(s->_warriorArrived, position);
}

void GameSoundPlayer::BowReleased(platform::Vec3 position) {
    if (const GameSounds* s = Ready()) Play(s->_bowRelease, position);
}

void GameSoundPlayer::ArrowHitBlock(platform::Vec3 position) {
    if (const GameSounds* s = Ready()) Play(s->_arrowHitBlock, position);
}

void GameSoundPlayer::BlockKnockedLoose(platform::Vec3 position) {
    const GameSounds* s = Ready();
    if (s == nullptr) return;
    const double now = Now();
    _recentKnocks.push_back(now);
    // Old knocks leave before the count, so with 6 blocks and 0.5 s the sixth knock inside half a
    // second plays the collapse instead of a single knock. Further knocks ask for it again, and
    // the cue's own interval thins them out.
    while (!_recentKnocks.empty() && now - _recentKnocks.front() > s->_collapseWindow)
        _recentKnocks.pop_front();
    if (static_cast<int>(_recentKnocks.size()) >= s->_collapseBlocks) {
        Play(s->_collapse, position);
        return;
    }
    Play(s->_blockLoose, position);
}

void GameSoundPlayer::BlockBroken(platform::Vec3 position) {
    if (const GameSounds* s = Ready()) Play(s->_blockBreak, position);
}

void GameSoundPlayer::BattleWon() {
    if (const GameSounds* s = Ready()) Play(s->_win, std::nullopt);
}

void GameSoundPlayer::BattleLost() {
    if (const GameSounds* s = Ready()) Play(s->_fail, std::nullopt);
}

}  // namespace Core::Sounds
