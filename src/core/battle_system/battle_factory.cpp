#include "core/battle_system/battle_factory.h"

#include <utility>

namespace Core::BattleSystem {

BattleFactory::BattleFactory(BattleSettings battleSettings,
                             BallSystem::Launch::LauncherFactory& launcherFactory,
                             CameraSystem::CameraController& cameraController, const FX::FXPlayer& fxPlayer)
    : _battleSettings(battleSettings),
      _launcherFactory(&launcherFactory),
      _cameraController(&cameraController),
      _fxPlayer(&fxPlayer) {}

std::unique_ptr<Battle> BattleFactory::CreateBattle(Battle::TeamList teams, platform::Vec3 launcherPosition,
                                                    std::shared_ptr<Teams::ITeam> playerTeam,
                                                    IBattleDisplays& battleDisplays) const {
    return std::make_unique<Battle>(std::move(teams), *_launcherFactory, launcherPosition, _battleSettings,
                                    *_cameraController, *_fxPlayer, std::move(playerTeam), battleDisplays);
}

}  // namespace Core::BattleSystem
