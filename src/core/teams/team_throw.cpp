/*
 * Carries one ball from the launcher to the respawn zone and reports both ends to the battle.
 * `Begin` opens the record and watches the ball, while `Arm` watches the launcher and stores the
 * callbacks; the two event handlers then each drop their subscription before calling back. The
 * record and current ball are shared by these steps.
 */
#include "core/teams/team_throw.h"

#include <utility>

#include "core/ball_system/i_ball.h"
#include "core/ball_system/launch/i_launcher.h"
#include "core/teams/team_ball_throw_result.h"

namespace Core::Teams {

TeamThrow::TeamThrow(platform::Ref<ITeam> team) : _team(std::move(team)) {}

TeamThrow::~TeamThrow() {
    // Both handlers capture `this`, so neither may stay subscribed once this object is gone.
    UnsubscribeLauncher();
    UnsubscribeBall();
}

void TeamThrow::Begin(BallSystem::IBall& ball, BallSystem::Launch::ILauncher& launcher,
                      platform::Event<BallSystem::IBall&, const ITeam::ThrowResult&>& ballLaunched) {
    _currentThrowResult = std::make_shared<TeamBallThrowResult>(_team);
    _currentBall.Reset(&ball);
    ball.OnAttackStart(_currentThrowResult);
    // Drops the watch on an earlier ball first; overwriting its token would leave that handler
    // impossible to remove.
    UnsubscribeBall();
    _subscribedBall.Reset(&ball);
    _respawnToken = ball.EnteredRespawnZone().Subscribe(
        [this](BallSystem::IBall& entered) { OnBallEnteredRespawnZone(entered); });
    ballLaunched.Raise(ball, _currentThrowResult);
    launcher.InsertBall(ball);
}

void TeamThrow::Arm(BallSystem::Launch::ILauncher& launcher, ITeam::ThrowStarted started,
                    ITeam::ThrowEnded ended) {
    UnsubscribeLauncher();
    _launcher.Reset(&launcher);
    _launchedToken =
        launcher.Launched().Subscribe([this](BallSystem::IBall& launched) { OnBallThrowStarted(launched); });
    _onBallThrowStarted = std::move(started);
    _onBallThrowEnded = std::move(ended);
}

void TeamThrow::DestroyBall() {
    BallSystem::IBall* ball = _currentBall.Get();
    if (ball == nullptr) return;
    // Unsubscribed before the ball is destroyed, so its destruction cannot be taken for the end of
    // the throw.
    UnsubscribeBall();
    _currentBall.Reset();
    ball->DestroySelf();
}

void TeamThrow::OnBallThrowStarted(BallSystem::IBall& ball) {
    UnsubscribeLauncher();
    // Moved out first: the callback may start the next step of the battle, and the team keeps
    // no reference to a callback it has called.
    ITeam::ThrowStarted started = std::move(_onBallThrowStarted);
    _onBallThrowStarted = nullptr;
    if (started) started(ball, _currentThrowResult);
}

void TeamThrow::OnBallEnteredRespawnZone(BallSystem::IBall& ball) {
    UnsubscribeBall();
    // The record the ball hands back replaces the one made in `Begin`, and is what `ended`
    // receives.
    _currentThrowResult = ball.OnAttackEnd();
    ITeam::ThrowEnded ended = std::move(_onBallThrowEnded);
    _onBallThrowEnded = nullptr;
    // Cleared before the callback, so inside it `CurrentBall()` is null and `DestroyBall()` does
    // nothing.
    _currentBall.Reset();
    if (ended) ended(_currentThrowResult);
}

void TeamThrow::UnsubscribeLauncher() {
    if (BallSystem::Launch::ILauncher* launcher = _launcher.Get())
        launcher->Launched().Unsubscribe(_launchedToken);
    _launcher.Reset();
    _launchedToken = 0;
}

void TeamThrow::UnsubscribeBall() {
    if (BallSystem::IBall* ball = _subscribedBall.Get())
        ball->EnteredRespawnZone().Unsubscribe(_respawnToken);
    _subscribedBall.Reset();
    _respawnToken = 0;
}

}  // namespace Core::Teams
