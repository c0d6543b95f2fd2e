#pragma once

#include <functional>
#include <memory>

#include "platform/math/vec3.h"

namespace Core::FX {
class FXPlayer;
}

namespace Core::Points {
class PointObject;
}

namespace Core::Teams {
class ITeam;
class TeamBallThrowResult;
}  // namespace Core::Teams

namespace Core::Bastions::Warriors {
class IWarrior;
}

namespace Core::BattleSystem {

/// Turns the points a throw collected into warriors and walks them into the moving team's
/// bastion, one at a time; points whose type has no free slot are dropped.
class WarriorsFeeder {
public:
    using ThrowResult = std::shared_ptr<Teams::TeamBallThrowResult>;
    using FeedDone = std::function<void(const ThrowResult& throwResult)>;

    /// `spawnOffset` is added to the bastion's position to give where each new warrior appears.
    WarriorsFeeder(const FX::FXPlayer& fxPlayer, platform::Vec3 spawnOffset);

    /// Starts feeding the result; `done(throwResult)` is called exactly once, when no remaining
    /// point can be placed (inside `Feed` when nothing can be placed at all), before the result
    /// is cleaned.
    void Feed(ThrowResult throwResult, FeedDone done);
    /// From now on every arrival is ignored: no warrior is added, none created, `done` not called.
    void DestroySelf() { _isDestroyed = true; }

    bool IsDestroyed() const { return _isDestroyed; }

private:
    void AddFirstFromResult();
    void AddWarriorToTeam(Teams::ITeam& team, Points::PointObject& point);
    void OnOneWarriorFeedDone(Bastions::Warriors::IWarrior& warrior);
    void OnFeedingDone(const ThrowResult& currentThrowResult);

    const FX::FXPlayer* _fxPlayer;
    platform::Vec3 _spawnOffset;
    ThrowResult _currentThrowResult;
    FeedDone _onDone;
    bool _isDestroyed = false;
};

}  // namespace Core::BattleSystem
