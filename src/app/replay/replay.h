#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/replays/player_input.h"

namespace app::replay {

/// One battle as a replay file keeps it (docs/replays.md): what it was played with, the
/// player's input tick by tick, a trail of state hashes and how it ended.
struct Replay {
    /// The format's version; a file of another version is refused.
    static constexpr int kFormatVersion = 1;
    /// Game ticks per second: a tick is one frame of 1/60 s of game time.
    static constexpr int kTicksPerSecond = 60;

    /// One step of input at a tick: the player's aiming input, or a change of the time scale
    /// (a pause is a scale of 0).
    struct Step {
        long tick = 0;
        bool timeScale = false;
        Core::Replays::PlayerInput input;
        float scale = 1.0f;
    };
    /// The state hash after a tick (one a second of game time).
    struct Mark {
        long tick = 0;
        double seconds = 0.0;
        std::string hash;
    };

    std::string gameVersion;
    std::string contentDigest;
    /// One-based level.
    int level = 1;
    /// The battle's own seed: a fresh world seeded with it plays the battle.
    std::uint64_t seed = 0;
    /// The physics step, which changes the course of play.
    float physicsStep = 0.02f;
    /// The most physics steps one tick may run.
    int maxPhysicsSteps = 8;
    /// Who played it: "play" (in the window), "play-headless" or "sim".
    std::string origin;
    /// The window the battle was played in ("540x960"; "headless"); for information.
    std::string window;

    std::vector<Step> steps;
    std::vector<Mark> trail;

    /// The tick the battle ended after with the game time and the final hash, and how it
    /// ended: "won", "lost", "stuck" (not ended in time) or "abandoned" (left for another level
    /// before its end).
    Mark end;
    std::string outcome;
};

}  // namespace app::replay
