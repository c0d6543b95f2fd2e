#pragma once

namespace Core::BallSystem {

class IBall;

/// Makes a team's balls.
class IBallFactory {
public:
    virtual ~IBallFactory() = default;
    /// A new ball standing where its template places it.
    virtual IBall& Create() = 0;
};

}  // namespace Core::BallSystem
