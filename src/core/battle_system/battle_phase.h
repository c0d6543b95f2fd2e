#pragma once

#include <string>

namespace Core::BattleSystem {

/// Where a battle stands in its current move. It changes where the move's chain of calls
/// changes hands: the throw is the team's until the thrown ball is back, the feed the feeder's,
/// the aim the aiming input's, the volley the bastion's.
enum class BattlePhase {
    /// Made, not started.
    NotStarted,
    /// The ball is in the moving team's launcher or in the air.
    Throw,
    /// The collected warriors walk into the moving team's bastion.
    Feed,
    /// The moving team's aiming input is enabled.
    Aim,
    /// The moving bastion's attack is under way.
    Volley,
    /// The turn is passing to the next team (an attack done or skipped).
    BetweenMoves,
    /// Decided: `End` has been raised.
    Done,
    /// Stopped before it was decided, or after (the level is being left).
    Stopped,
};

/// "not started", "throw", "feed", "aim", "volley", "between moves", "done", "stopped".
std::string ToString(BattlePhase phase);

}  // namespace Core::BattleSystem
