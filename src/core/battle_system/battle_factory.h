#pragma once

#include <memory>

#include "core/battle_system/battle.h"
#include "core/battle_system/battle_settings.h"
#include "platform/math/vec3.h"

namespace Core::BattleSystem {

/// Makes the battle of each level from the game-wide services it shares.
class BattleFactory {
public:
    /// The services must outlive the factory and every battle it makes.
    BattleFactory(BattleSettings battleSettings, BallSystem::Launch::LauncherFactory& launcherFactory,
                  CameraSystem::CameraController& cameraController, const FX::FXPlayer& fxPlayer);

    /// A new battle over `teams` (the order of moves), not started.
    std::unique_ptr<Battle> CreateBattle(Battle::TeamList teams, platform::Vec3 launcherPosition,
                                         std::shared_ptr<Teams::ITeam> playerTeam,
                                         IBattleDisplays& battleDisplays) const;

    const BattleSettings& Settings() const { return _battleSettings; }

private:
    BattleSettings _battleSettings;
    BallSystem::Launch::LauncherFactory* _launcherFactory;
    CameraSystem::CameraController* _cameraController;
    const FX::FXPlayer* _fxPlayer;
};

}  // namespace Core::BattleSystem
