#pragma once

#include <memory>

#include "core/teams/i_team.h"
#include "core/teams/team_throw.h"
#include "platform/base/object.h"
#include "platform/base/ref.h"

namespace Core::Teams::Player {

/// The human side of the battle: throws wait for the player's drag and release on the game
/// screen.
class PlayerTeam : public platform::Object, public ITeam {
public:
    /// Takes the warriors factory of `teamData` and loads it once.
    PlayerTeam(std::shared_ptr<Teams::TeamData> teamData,
               platform::Ref<BallSystem::Launch::ILauncherInput> launcherInput,
               platform::Ref<IBastionShootSlingshotInput> bastionShootSlingshotInput,
               platform::Ref<Bastions::IBastion> bastion);

    platform::Event<BallSystem::IBall&, const ThrowResult&>& BallLaunched() override { return _ballLaunched; }
    BallSystem::Launch::ILauncherInput& LauncherInput() const override;
    IBastionShootSlingshotInput& BastionShootSlingshotInput() const override;
    BallSystem::Launch::ILauncher* Launcher() const override;
    Bastions::IBastion& Bastion() const override;
    Bastions::Warriors::IWarriorsFactory& WarriorsFactory() const override;
    BallSystem::IBallFactory& BallFactory() const override;
    Teams::TeamData& TeamData() const override { return *_teamData; }

    void SetLauncher(BallSystem::Launch::ILauncher& launcher) override;
    void ThrowBall(BallSystem::IBall& ball, ThrowStarted started, ThrowEnded ended) override;
    void ResetSelf() override;

    void OnBallThrowStarted(BallSystem::IBall& ball);
    void OnBallEnteredRespawnZone(BallSystem::IBall& ball);

    const ThrowResult& CurrentThrowResult() const { return _throw.CurrentThrowResult(); }
    /// The ball of the throw in progress; nullptr between throws.
    BallSystem::IBall* CurrentBall() const { return _throw.CurrentBall(); }

private:
    platform::Event<BallSystem::IBall&, const ThrowResult&> _ballLaunched;
    std::shared_ptr<Teams::TeamData> _teamData;
    platform::Ref<BallSystem::Launch::ILauncherInput> _launcherInput;
    platform::Ref<Bastions::IBastion> _bastion;
    Bastions::Warriors::IWarriorsFactory* _warriorsFactory = nullptr;
    platform::Ref<IBastionShootSlingshotInput> _bastionShootSlingshotInput;
    platform::Ref<BallSystem::Launch::ILauncher> _launcher;
    /// The throw in progress: its callbacks, its record and its ball.
    TeamThrow _throw;
};

}  // namespace Core::Teams::Player
