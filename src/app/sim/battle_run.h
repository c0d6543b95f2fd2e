#pragma once

#include <functional>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/sim/bot.h"

namespace platform {
class World;
}

namespace app::sim {

/// What one headless battle came to.
struct BattleOutcome {
    int level = 0;
    std::uint64_t seed = 0;
    std::string bot;
    /// "won", "lost", "stuck", or "error" when the battle could not start (its content did not
    /// load; `error` then says which file, where in it and what is wrong).
    std::string outcome;
    /// The winning team's display name; empty when stuck.
    std::string winner;
    int turns = 0;
    std::vector<int> points;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::string hash;
    /// The phase a stuck battle was in; the error of a battle that threw.
    std::string phase;
    std::string error;

    /// The battle's JSON line (no line break).
    std::string ToJson() const;
};

/// Plays one battle of the real game, headless, from the game scene on, with the bot on the
/// player's side: level `level` (one-based), the world seeded with `seed`, until the battle
/// ends or `maxGameSeconds` of game time have passed. Progress is not saved anywhere but a
/// scratch folder of its own. `afterEachFrame`, when given, sees the world after every frame
/// (a tool may look at the battle; it should not change it).
class BattleRun {
public:
    /// `everyFrame`, when given, is called after each frame (a test's hand on the game).
    static BattleOutcome Play(const std::string& contentRoot, int level, std::uint64_t seed, Bot::Kind bot,
                              double maxGameSeconds,
                              const std::function<void(platform::World&)>& afterEachFrame = {});

    /// "aimer" or "random".
    static std::string BotName(Bot::Kind bot);
    /// The phase of the game's current battle ("throw", "feed", "aim", "volley", "between
    /// moves", "done", "stopped"), "loading" before the first battle has been made.
    static std::string PhaseOf(platform::World& world);
};

}  // namespace app::sim
