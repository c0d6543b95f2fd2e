#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "core/bastions/warrior_type.h"
#include "core/sounds/game_sounds.h"
#include "platform/math/vec3.h"

namespace platform {
class AudioService;
class World;
}  // namespace platform

namespace Core::Sounds {

/// Plays the sounds of the game's moments that are no effect: `world.Service<GameSoundPlayer>()`
/// or `GameSoundPlayer::Of(world)`. It reads "data/game_sounds.json" the first time a sound is
/// due with the world's sound output on; with it off (headless battles) every call returns at
/// once and nothing is read, drawn or played, so sound never changes a battle.
class GameSoundPlayer {
public:
    static constexpr const char* kSoundsAsset = "data/game_sounds.json";

    explicit GameSoundPlayer(platform::World& world);
    static GameSoundPlayer& Of(platform::World& world);

    /// Loads every clip of the game's moments now (the game does it when it starts), which
    /// also opens the sound device; nothing with output off.
    void Preload();

    void SlingshotStretched(platform::Vec3 position);
    /// A throw starts: the points' pitch goes back to the bottom, and the music comes in.
    void SlingshotReleased(platform::Vec3 position);
    /// One sound per point kind, a little higher for each point of the same throw.
    void PointCollected(Bastions::WarriorType type, platform::Vec3 position);
    void BallCopied(platform::Vec3 position);
    void WarriorArrived(platform::Vec3 position);
    void BowReleased(platform::Vec3 position);
    void ArrowHitBlock(platform::Vec3 position);
    /// A block knocked out of place; many at once are one rumble.
    void BlockKnockedLoose(platform::Vec3 position);
    void BlockBroken(platform::Vec3 position);
    void BattleWon();
    void BattleLost();

    /// The sounds in use; none until the first sound with output on (or when they cannot be read).
    const GameSounds* Sounds() const { return _sounds.get(); }

private:
    /// The sounds, read on first need; nullptr when output is off.
    const GameSounds* Ready();
    void Play(const SoundCue& cue, std::optional<platform::Vec3> position, float pitch = 1.0f);
    double Now() const;

    platform::World* _world;
    std::shared_ptr<const GameSounds> _sounds;
    bool _loadFailed = false;
    std::map<const SoundCue*, double> _lastPlayed;
    std::deque<double> _recentKnocks;
    int _pointsThisThrow = 0;
};

}  // namespace Core::Sounds
