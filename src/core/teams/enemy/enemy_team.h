#pragma once

#include <memory>
#include <string>

#include "core/teams/enemy/enemy_team_settings.h"
#include "core/teams/i_team.h"
#include "core/teams/team_throw.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"
#include "platform/time/sequence.h"

namespace Core::Teams::Enemy {

/// The computer's side of the battle. It throws like the player's team, but enables its own
/// drag input only after `ThrowBallDelay` seconds, so the ball is seen resting in the
/// slingshot first. A component on an object of its own, for that timed wait.
class EnemyTeam : public platform::Component, public ITeam {
public:
    static void Reflect(platform::TypeBuilder<EnemyTeam>& type);
    std::string TypeName() const override { return "EnemyTeam"; }

    EnemyTeam();

    /// Called once right after the component is made; takes the warriors factory of `teamData`
    /// and loads it once.
    EnemyTeam& Initialize(std::shared_ptr<Teams::TeamData> teamData,
                          std::shared_ptr<BallSystem::Launch::ILauncherInput> launcherInput,
                          std::shared_ptr<IBastionShootSlingshotInput> bastionShootSlingshotInput,
                          platform::Ref<Bastions::IBastion> bastion, EnemyTeamSettings settings);

    platform::Event<BallSystem::IBall&, const ThrowResult&>& BallLaunched() override { return _ballLaunched; }
    BallSystem::Launch::ILauncherInput& LauncherInput() const override;
    IBastionShootSlingshotInput& BastionShootSlingshotInput() const override;
    BallSystem::Launch::ILauncher* Launcher() const override;
    Bastions::IBastion& Bastion() const override;
    Bastions::Warriors::IWarriorsFactory& WarriorsFactory() const override;
    BallSystem::IBallFactory& BallFactory() const override;
    Teams::TeamData& TeamData() const override;

    void SetLauncher(BallSystem::Launch::ILauncher& launcher) override;
    /// Everything up to the ball resting in the slingshot happens now; the launch follows after
    /// the delay, from a timed sequence, never inside this call.
    void ThrowBall(BallSystem::IBall& ball, ThrowStarted started, ThrowEnded ended) override;
    /// Destroys bastion, launcher and ball, then the team's own object; a delayed throw that is
    /// still waiting never calls its callbacks.
    void ResetSelf() override;

    void OnBallThrowStarted(BallSystem::IBall& ball);
    void OnBallEnteredRespawnZone(BallSystem::IBall& ball);

    const EnemyTeamSettings& Settings() const { return _settings; }
    const ThrowResult& CurrentThrowResult() const { return _throw->CurrentThrowResult(); }
    BallSystem::IBall* CurrentBall() const { return _throw->CurrentBall(); }

private:
    platform::Sequence ThrowBallWithDelay(platform::Ref<BallSystem::IBall> ball, ThrowStarted started,
                                          ThrowEnded ended);

    platform::Event<BallSystem::IBall&, const ThrowResult&> _ballLaunched;
    std::shared_ptr<Teams::TeamData> _teamData;
    std::shared_ptr<BallSystem::Launch::ILauncherInput> _launcherInput;
    std::shared_ptr<IBastionShootSlingshotInput> _bastionShootSlingshotInput;
    platform::Ref<Bastions::IBastion> _bastion;
    Bastions::Warriors::IWarriorsFactory* _warriorsFactory = nullptr;
    platform::Ref<BallSystem::Launch::ILauncher> _launcher;
    EnemyTeamSettings _settings;
    std::unique_ptr<TeamThrow> _throw;
};

}  // namespace Core::Teams::Enemy
