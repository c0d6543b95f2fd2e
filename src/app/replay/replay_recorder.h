#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/replay/battle_watch.h"
#include "app/replay/replay.h"
#include "platform/base/event.h"
#include "platform/scene/world_system.h"

namespace platform {
class World;
}
namespace Core::Replays {
struct PlayerInput;
}

namespace app::replay {

/// Records every battle played in a world: the player's input as it reaches the game's aiming
/// and the time scale, tick by tick from the battle's first frame, a state hash after each
/// whole second of game time, and the end. Each battle's replay is handed over once it has
/// ended, or when the game has gone on to another battle before its end ("abandoned").
class ReplayRecorder : public platform::WorldSystem {
public:
    struct Setup {
        std::string contentDigest;
        std::string gameVersion;
        /// "play", "play-headless" or "sim".
        std::string origin;
        std::string window;
        /// Called with each battle's replay when it is complete.
        std::function<void(const Replay&)> finished;
    };

    /// Takes part in `world`'s frames until destroyed; `world` must outlive it.
    ReplayRecorder(platform::World& world, Setup setup);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void ProcessInput() override;
    void EndFrame() override;

    /// Ends the battle being recorded as `outcome` ("stuck": the run stops before its end)
    /// with the state as it is now, and hands it over; nothing when none is being recorded.
    void Finish(const std::string& outcome);
    /// The battle being recorded, if any.
    const std::optional<Replay>& Current() const { return current_; }
    /// The replay last handed over, if any.
    const std::optional<Replay>& Last() const { return last_; }

private:
    void OnInput(const Core::Replays::PlayerInput& input);
    void Sync();
    void Begin();
    void Mark();
    void Hand(const std::string& outcome, const Replay::Mark& end);

    platform::World& world_;
    Setup setup_;
    BattleWatch watch_;
    platform::SubscriptionToken inputToken_ = 0;
    std::optional<Replay> current_;
    std::optional<Replay> last_;
    float scale_ = 1.0f;
    long nextMarkSecond_ = 1;
};

}  // namespace app::replay
