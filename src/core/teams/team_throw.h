#pragma once

#include "core/teams/i_team.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"

namespace Core::Teams {

/// The throw both teams run: opens the record, hands the ball to the launcher, and calls the
/// battle's `started` and `ended` once each, from the launcher's `Launched` and the thrown
/// ball's `EnteredRespawnZone`. A team owns one and tells it when its input may act.
class TeamThrow {
public:
    explicit TeamThrow(platform::Ref<ITeam> team);
    ~TeamThrow();
    TeamThrow(const TeamThrow&) = delete;
    TeamThrow& operator=(const TeamThrow&) = delete;

    /// A new record collected into by `ball`, `ballLaunched` raised, the ball in the launcher.
    void Begin(BallSystem::IBall& ball, BallSystem::Launch::ILauncher& launcher,
               platform::Event<BallSystem::IBall&, const ITeam::ThrowResult&>& ballLaunched);
    /// Waits for the launcher's `Launched` and keeps the callbacks.
    void Arm(BallSystem::Launch::ILauncher& launcher, ITeam::ThrowStarted started, ITeam::ThrowEnded ended);
    /// Destroys the ball of a throw in progress, if any.
    void DestroyBall();

    void OnBallThrowStarted(BallSystem::IBall& ball);
    void OnBallEnteredRespawnZone(BallSystem::IBall& ball);

    const ITeam::ThrowResult& CurrentThrowResult() const { return _currentThrowResult; }
    BallSystem::IBall* CurrentBall() const { return _currentBall.Get(); }

private:
    void UnsubscribeLauncher();
    void UnsubscribeBall();

    platform::Ref<ITeam> _team;
    ITeam::ThrowStarted _onBallThrowStarted;
    ITeam::ThrowEnded _onBallThrowEnded;
    ITeam::ThrowResult _currentThrowResult;
    platform::Ref<BallSystem::IBall> _currentBall;
    platform::Ref<BallSystem::Launch::ILauncher> _launcher;
    platform::SubscriptionToken _launchedToken = 0;
    platform::Ref<BallSystem::IBall> _subscribedBall;
    platform::SubscriptionToken _respawnToken = 0;
};

}  // namespace Core::Teams
