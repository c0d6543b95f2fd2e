#pragma once

#include <functional>
#include <memory>

#include "platform/base/ref.h"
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
    WarriorsFeeder(const WarriorsFeeder&) = delete;
    WarriorsFeeder& operator=(const WarriorsFeeder&) = delete;

    /// Starts feeding the result; `done(throwResult)` is called exactly once, when no remaining
    /// point can be placed (inside `Feed` when nothing can be placed at all), before the result
    /// is cleaned.
    void Feed(ThrowResult throwResult, FeedDone done);
    /// From now on every arrival is ignored: no warrior is added, none created, `done` not
    /// called. The warrior still walking in is removed: it is in no slot, so no bastion would.
    void DestroySelf();

    bool IsDestroyed() const { return _isDestroyed; }
    /// The warrior on its way to its slot; nullptr when none is.
    Bastions::Warriors::IWarrior* Walker() const { return _walker.Get(); }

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
    platform::Ref<Bastions::Warriors::IWarrior> _walker;
    /// Lives as long as the feeder: a walker's arrival that comes after it is ignored.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Core::BattleSystem
