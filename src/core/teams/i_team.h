#pragma once

#include <functional>
#include <memory>

#include "core/level_switch/resetting/i_reset.h"
#include "platform/base/event.h"

namespace Core::BallSystem {
class IBall;
class IBallFactory;
}  // namespace Core::BallSystem
namespace Core::BallSystem::Launch {
class ILauncher;
class ILauncherInput;
}  // namespace Core::BallSystem::Launch
namespace Core::Bastions {
class IBastion;
}
namespace Core::Bastions::Warriors {
class IWarriorsFactory;
}

namespace Core::Teams {

class IBastionShootSlingshotInput;
class TeamBallThrowResult;
class TeamData;

/// One side of a battle, as the battle sees it. Implementations are `platform::Object`s, so a
/// `platform::Ref<ITeam>` can be kept to one.
class ITeam : public LevelSwitch::Resetting::IReset {
public:
    using ThrowResult = std::shared_ptr<TeamBallThrowResult>;
    /// `started` of `ThrowBall`: the ball has left the launcher.
    using ThrowStarted = std::function<void(BallSystem::IBall&, const ThrowResult&)>;
    /// `ended` of `ThrowBall`: the thrown ball reached a respawn zone.
    using ThrowEnded = std::function<void(const ThrowResult&)>;

    ~ITeam() override = default;

    /// Raised by `ThrowBall` once the team has taken the ball, before it leaves the launcher;
    /// the record is still empty.
    virtual platform::Event<BallSystem::IBall&, const ThrowResult&>& BallLaunched() = 0;
    /// The input that drives this team's launcher.
    virtual BallSystem::Launch::ILauncherInput& LauncherInput() const = 0;
    /// The input that aims this team's bastion shot.
    virtual IBastionShootSlingshotInput& BastionShootSlingshotInput() const = 0;
    /// The launcher given by `SetLauncher`; nullptr before that or once it is gone.
    virtual BallSystem::Launch::ILauncher* Launcher() const = 0;
    /// The team's bastion; `MissingReferenceError` once it is gone.
    virtual Bastions::IBastion& Bastion() const = 0;
    virtual Bastions::Warriors::IWarriorsFactory& WarriorsFactory() const = 0;
    /// Always the ball factory of the team's `TeamData`.
    virtual BallSystem::IBallFactory& BallFactory() const = 0;
    virtual Teams::TeamData& TeamData() const = 0;

    /// Stores the launcher (a scene object; kept as a weak reference).
    virtual void SetLauncher(BallSystem::Launch::ILauncher& launcher) = 0;
    /// Starts one throw. `started(ball, record)` is called once when the ball leaves the
    /// launcher; `ended(record)` once when this ball enters a respawn zone, with the same record.
    /// Right after `ended` returns the ball is destroyed with its copies.
    virtual void ThrowBall(BallSystem::IBall& ball, ThrowStarted started, ThrowEnded ended) = 0;
};

}  // namespace Core::Teams
