#pragma once

#include <cstddef>
#include <string>

#include "app/replay/battle_watch.h"
#include "app/replay/replay.h"
#include "platform/scene/world_system.h"

namespace platform {
class World;
}

namespace app::replay {

/// Plays a replay's input into the game in a fresh world started with the replay's level and
/// seed: each step at its tick, through the same calls the screen's pointer reaches the
/// aiming with (which is shut out meanwhile), and the recorded time scale before each frame.
/// After each frame it checks the state against the replay's trail and end.
class ReplayPlayer : public platform::WorldSystem {
public:
    /// `world` must outlive this; the replay is copied.
    ReplayPlayer(platform::World& world, Replay replay);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Before each frame: the time scale the recording ran that frame at.
    void BeforeFrame();
    void ProcessInput() override;
    void EndFrame() override;

    /// The replay has reached its end tick, or went differently.
    bool Done() const { return done_; }
    /// It went differently: a trail hash or the end did not match.
    bool Diverged() const { return diverged_; }
    /// Game seconds into the battle of the first mark that differed.
    double DivergedAt() const { return divergedAt_; }
    /// The state hash at the end tick (or where it went differently) and the outcome then.
    const std::string& FinalHash() const { return finalHash_; }
    const std::string& Outcome() const { return outcome_; }
    /// Ticks of the battle played so far.
    long Tick() const { return watch_.Battle() != nullptr ? watch_.Tick() : -1; }
    const Replay& GetReplay() const { return replay_; }

private:
    void Deliver(const Replay::Step& step);
    void Differ(double seconds);

    platform::World& world_;
    Replay replay_;
    BattleWatch watch_;
    std::size_t nextStep_ = 0;
    std::size_t nextMark_ = 0;
    float scale_ = 1.0f;
    bool begun_ = false;
    bool done_ = false;
    bool diverged_ = false;
    double divergedAt_ = 0.0;
    std::string finalHash_;
    std::string outcome_;
};

}  // namespace app::replay
