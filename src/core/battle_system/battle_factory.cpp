/*
 * Holds the services that stay the same from battle to battle and joins them, on each call, with
 * the teams, launcher position, player team and displays of one battle.
 */
#include "core/battle_system/battle_factory.h"

#include "core/battle_system/battle.h"
#include "core/camera_system/camera_controller.h"

namespace Core::BattleSystem {

// The settings are copied, but the launcher factory and the effects player are kept as plain
// references, so both must outlive the factory.
BattleFactory::BattleFactory(const BattleSettings& battleSettings,
                             BallSystem::Launch::LauncherFactory& launcherFactory,
                             CameraSystem::CameraController& cameraController, const FX::FXPlayer& fxPlayer)
    : _battleSettings(battleSettings),
      _launcherFactory(launcherFactory),
      _cameraController(&cameraController),
      _fxPlayer(fxPlayer) {}

std::unique_ptr<Battle> BattleFactory::CreateBattle(const std::vector<Teams::ITeam*>& teams,
                                                    platform::Vec3 launcherPosition, Teams::ITeam& playerTeam,
                                                    IBattleDisplays& battleDisplays) const {
    return std::make_unique<Battle>(teams, _launcherFactory, launcherPosition, _battleSettings,
                                    _cameraController.Value(), _fxPlayer, playerTeam, battleDisplays);
}

}  // namespace Core::BattleSystem
