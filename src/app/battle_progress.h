#pragma once

#include <memory>
#include <ostream>
#include <string>

namespace platform {
class World;
}

namespace app {

/// Tells a battle as it is played, one line per step, for a headless run of the game: each
/// turn's throw, the points it collected (by warrior type) and the warriors in the bastion, the
/// volley and the health of both bastions after it, a turn with no warrior to shoot, and the
/// end with its winner. Each line starts with the game time.
class BattleProgress {
public:
    /// `world` runs the game and must outlive this; lines go to `out`.
    BattleProgress(platform::World& world, std::ostream& out);
    ~BattleProgress();
    BattleProgress(const BattleProgress&) = delete;
    BattleProgress& operator=(const BattleProgress&) = delete;

    /// Looks at the game after a frame: a battle that has just begun is watched from here on.
    void Update();

    /// Whether the battle watched now has ended.
    bool Ended() const;
    /// Moves begun in the watched battle.
    int Turns() const;
    /// "Player wins" or "Enemy wins" (the teams' names) once the battle has ended; empty before.
    const std::string& Result() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace app
