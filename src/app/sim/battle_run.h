#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/bot.h"

namespace app::sim {

/// What one headless battle came to.
struct BattleOutcome {
    int level = 0;
    std::uint64_t seed = 0;
    std::string bot;
    /// "won", "lost" or "stuck".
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
/// scratch folder of its own.
class BattleRun {
public:
    /// With a `replayFolder`, the battle's replay is written there (`ReplayFolder::SimFile`).
    static BattleOutcome Play(const std::string& contentRoot, int level, std::uint64_t seed, Bot::Kind bot,
                              double maxGameSeconds, const std::string& replayFolder = {});

    /// "aimer" or "random".
    static std::string BotName(Bot::Kind bot);
    /// The phase named after a camera state ("launcher", "flight", "feed", "aim", "volley",
    /// "end"), "loading" before the first.
    static std::string PhaseOf(const std::string& cameraState);
};

}  // namespace app::sim
