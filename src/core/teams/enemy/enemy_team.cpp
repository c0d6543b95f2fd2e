#include "core/teams/enemy/enemy_team.h"

#include <utility>

#include "core/ball_system/i_ball.h"
#include "core/ball_system/launch/i_launcher.h"
#include "core/ball_system/launch/i_launcher_input.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/teams/i_bastion_shoot_slingshot_input.h"
#include "core/teams/team_data.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::Teams::Enemy::EnemyTeam, "EnemyTeam")

namespace Core::Teams::Enemy {

// Made in code by the team factory; nothing of it is authored.
void EnemyTeam::Reflect(platform::TypeBuilder<EnemyTeam>&) {}

EnemyTeam::EnemyTeam() : _throw(std::make_unique<TeamThrow>(platform::Ref<ITeam>())) {}

EnemyTeam& EnemyTeam::Initialize(std::shared_ptr<Teams::TeamData> teamData,
                                 std::shared_ptr<BallSystem::Launch::ILauncherInput> launcherInput,
                                 std::shared_ptr<IBastionShootSlingshotInput> bastionShootSlingshotInput,
                                 platform::Ref<Bastions::IBastion> bastion, EnemyTeamSettings settings) {
    _teamData = std::move(teamData);
    _launcherInput = std::move(launcherInput);
    _bastionShootSlingshotInput = std::move(bastionShootSlingshotInput);
    _bastion = std::move(bastion);
    _settings = settings;
    // The component is live now, so a reference to it can be taken for the throw records.
    _throw = std::make_unique<TeamThrow>(platform::Ref<ITeam>(this));
    _warriorsFactory = &_teamData->WarriorsFactory();
    _warriorsFactory->LoadAll();
    return *this;
}

BallSystem::Launch::ILauncherInput& EnemyTeam::LauncherInput() const {
    return *_launcherInput;
}

IBastionShootSlingshotInput& EnemyTeam::BastionShootSlingshotInput() const {
    return *_bastionShootSlingshotInput;
}

BallSystem::Launch::ILauncher* EnemyTeam::Launcher() const {
    return _launcher.Get();
}

Bastions::IBastion& EnemyTeam::Bastion() const {
    return _bastion.Value();
}

Bastions::Warriors::IWarriorsFactory& EnemyTeam::WarriorsFactory() const {
    return *_warriorsFactory;
}

BallSystem::IBallFactory& EnemyTeam::BallFactory() const {
    return _teamData->BallFactory();
}

Teams::TeamData& EnemyTeam::TeamData() const {
    return *_teamData;
}

void EnemyTeam::SetLauncher(BallSystem::Launch::ILauncher& launcher) {
    _launcher.Reset(&launcher);
}

void EnemyTeam::ThrowBall(BallSystem::IBall& ball, ThrowStarted started, ThrowEnded ended) {
    _throw->Begin(ball, _launcher.Value(), _ballLaunched);
    StartSequence(
        ThrowBallWithDelay(platform::Ref<BallSystem::IBall>(&ball), std::move(started), std::move(ended)));
}

platform::Sequence EnemyTeam::ThrowBallWithDelay(platform::Ref<BallSystem::IBall> ball, ThrowStarted started,
                                                 ThrowEnded ended) {
    // Never the same frame, even with no delay: the ball is seen in the slingshot first.
    co_await platform::WaitSeconds(_settings.ThrowBallDelay());
    // Reset, or the ball went some other way, while waiting: nothing to launch.
    if (ball.Get() == nullptr) co_return;
    BallSystem::Launch::ILauncher* launcher = _launcher.Get();
    if (launcher == nullptr) co_return;
    _throw->Arm(*launcher, std::move(started), std::move(ended));
    _launcherInput->ToggleInput(true);
}

void EnemyTeam::ResetSelf() {
    if (Bastions::IBastion* bastion = _bastion.Get()) bastion->DestroySelf();
    if (BallSystem::Launch::ILauncher* launcher = _launcher.Get()) launcher->DestroySelf();
    _throw->DestroyBall();
    // Ends a delayed throw still waiting too: its sequence goes with the object.
    StopAllSequences();
    GetWorld().Destroy(GetObject());
}

void EnemyTeam::OnBallThrowStarted(BallSystem::IBall& ball) {
    _throw->OnBallThrowStarted(ball);
}

void EnemyTeam::OnBallEnteredRespawnZone(BallSystem::IBall& ball) {
    _throw->OnBallEnteredRespawnZone(ball);
}

}  // namespace Core::Teams::Enemy
