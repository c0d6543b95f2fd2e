#pragma once

#include <memory>
#include <string>

#include "app/sim/cached_find.h"

namespace platform {
class World;
}
namespace Core {
class Game;
class GameInstaller;
}  // namespace Core
namespace Core::BattleSystem {
class Battle;
}

namespace app::replay {

/// Follows the battles of the game in a world: tells when a new one has begun (the frame it
/// began in counts as its tick 0), the ticks since, and how it ended.
class BattleWatch {
public:
    explicit BattleWatch(platform::World& world) : world_(&world) {}

    /// Looks at the game; true when a battle other than the one followed so far has begun.
    bool Sync();
    Core::Game* Game() const;
    /// The battle followed; none before the first.
    Core::BattleSystem::Battle* Battle() const { return battle_; }
    /// Ticks since the battle followed began (0 in its first frame).
    long Tick() const;
    /// Game seconds since the battle followed began.
    double Seconds() const;
    /// Whether the battle followed has ended, and how: "won" or "lost".
    bool Ended() const;
    const std::string& Outcome() const { return *outcome_; }

private:
    platform::World* world_;
    sim::CachedFind<Core::GameInstaller> installer_;
    Core::BattleSystem::Battle* battle_ = nullptr;
    long startFrame_ = 0;
    double startTime_ = 0.0;
    std::shared_ptr<std::string> outcome_ = std::make_shared<std::string>();
};

}  // namespace app::replay
