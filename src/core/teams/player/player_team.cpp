/*
 * Runs the player's side of a battle by holding weak references to the scene's bastion, launcher
 * and inputs and passing each throw to a TeamThrow. A throw needs SetLauncher first; ThrowBall
 * prepares the throw and switches the input on, and the two ball handlers then pass its start and
 * its end on to the same TeamThrow.
 */
#include "core/teams/player/player_team.h"

#include <utility>

#include "core/ball_system/i_ball.h"
#include "core/ball_system/launch/i_launcher.h"
#include "core/ball_system/launch/i_launcher_input.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/teams/i_bastion_shoot_slingshot_input.h"
#include "core/teams/team_data.h"

namespace Core::Teams::Player {

PlayerTeam::PlayerTeam(std::shared_ptr<Teams::TeamData> teamData,
                       platform::Ref<BallSystem::Launch::ILauncherInput> launcherInput,
                       platform::Ref<IBastionShootSlingshotInput> bastionShootSlingshotInput,
                       platform::Ref<Bastions::IBastion> bastion)
    : _teamData(std::move(teamData)),
      _launcherInput(std::move(launcherInput)),
      _bastion(std::move(bastion)),
      _bastionShootSlingshotInput(std::move(bastionShootSlingshotInput)),
      _throw(platform::Ref<ITeam>(this)) {
    // The team data is dereferenced at once, so it must not be null.
    _warriorsFactory = &_teamData->WarriorsFactory();
    _warriorsFactory->LoadAll();
}

BallSystem::Launch::ILauncherInput& PlayerTeam::LauncherInput() const {
    return _launcherInput.Value();
}

IBastionShootSlingshotInput& PlayerTeam::BastionShootSlingshotInput() const {
    return _bastionShootSlingshotInput.Value();
}

BallSystem::Launch::ILauncher* PlayerTeam::Launcher() const {
    return _launcher.Get();
}

Bastions::IBastion& PlayerTeam::Bastion() const {
    return _bastion.Value();
}

Bastions::Warriors::IWarriorsFactory& PlayerTeam::WarriorsFactory() const {
    return *_warriorsFactory;
}

BallSystem::IBallFactory& PlayerTeam::BallFactory() const {
    return _teamData->BallFactory();
}

void PlayerTeam::SetLauncher(BallSystem::Launch::ILauncher& launcher) {
    _launcher.Reset(&launcher);
}

void PlayerTeam::ThrowBall(BallSystem::IBall& ball, ThrowStarted started, ThrowEnded ended) {
    // Value, unlike Get, raises an error for a launcher that is not there, so the call stops
    // before any throw state changes.
    BallSystem::Launch::ILauncher& launcher = _launcher.Value();
    _throw.Begin(ball, launcher, _ballLaunched);
    _throw.Arm(launcher, std::move(started), std::move(ended));
    // Switched on last: the record and callbacks are in place before the input can raise a
    // release.
    _launcherInput.Value().ToggleInput(true);
}

void PlayerTeam::ResetSelf() {
    // Get and the null checks let a reset pass over scene objects that are already gone.
    if (Bastions::IBastion* bastion = _bastion.Get()) bastion->DestroySelf();
    if (BallSystem::Launch::ILauncher* launcher = _launcher.Get()) launcher->DestroySelf();
    _throw.DestroyBall();
}

void PlayerTeam::OnBallThrowStarted(BallSystem::IBall& ball) {
    _throw.OnBallThrowStarted(ball);
}

void PlayerTeam::OnBallEnteredRespawnZone(BallSystem::IBall& ball) {
    _throw.OnBallEnteredRespawnZone(ball);
}

}  // namespace Core::Teams::Player
