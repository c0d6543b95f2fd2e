#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/bastions/warrior_type.h"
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
/// bastion; points whose type has no free slot are dropped. Every point that has a slot gets
/// its warrior at once, each bound for its own slot; they set off one after another a short
/// interval apart (closer together when there are many, so that a big throw is in within a
/// few seconds) and walk side by side. A point counts as fed when its warrior arrives.
class WarriorsFeeder {
public:
    using ThrowResult = std::shared_ptr<Teams::TeamBallThrowResult>;
    using FeedDone = std::function<void(const ThrowResult& throwResult)>;

    /// `spawnOffset` is added to the bastion's position to give where each new warrior appears.
    /// Warriors set off `interval` seconds apart, all of one feed within `span` seconds.
    WarriorsFeeder(const FX::FXPlayer& fxPlayer, platform::Vec3 spawnOffset, float interval = 0.0f,
                   float span = 0.0f);
    WarriorsFeeder(const WarriorsFeeder&) = delete;
    WarriorsFeeder& operator=(const WarriorsFeeder&) = delete;

    /// Starts feeding the result; `done(throwResult)` is called exactly once, when every
    /// warrior sent has arrived (inside `Feed` when nothing can be placed at all), before the
    /// result is cleaned.
    void Feed(ThrowResult throwResult, FeedDone done);
    /// From now on every arrival is ignored: no warrior is added, `done` not called. The
    /// warriors still walking in are removed: they are in no slot, so no bastion would.
    void DestroySelf();

    bool IsDestroyed() const { return _isDestroyed; }
    /// The warriors on their way to their slots, in the order they were sent.
    std::vector<Bastions::Warriors::IWarrior*> Walkers() const;
    /// The first of them; nullptr when none is walking.
    Bastions::Warriors::IWarrior* Walker() const;
    /// Seconds between two warriors of a feed of `count` setting off.
    float IntervalFor(int count) const;

private:
    /// The collected points to send, in collection order, each with a slot of its type that no
    /// earlier one of them is bound for.
    std::vector<platform::Ref<Points::PointObject>> PlanWalkers() const;
    void SendWarrior(Teams::ITeam& team, Points::PointObject& point, int slotRank, float delay);
    void OnOneWarriorFeedDone(Bastions::Warriors::IWarrior& warrior,
                              const platform::Ref<Points::PointObject>& point);
    /// Marks the point fed through the result, which tells the score.
    void TakePoint(const platform::Ref<Points::PointObject>& point);
    void OnFeedingDone(const ThrowResult& currentThrowResult);

    const FX::FXPlayer* _fxPlayer;
    platform::Vec3 _spawnOffset;
    float _interval;
    float _span;
    ThrowResult _currentThrowResult;
    FeedDone _onDone;
    std::vector<platform::Ref<Bastions::Warriors::IWarrior>> _walkers;
    bool _isDestroyed = false;
    /// Lives as long as the feeder: a walker's arrival that comes after it is ignored.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Core::BattleSystem
