#pragma once

#include <memory>
#include <vector>

#include "core/battle_system/battle_settings.h"
#include "platform/base/ref.h"
#include "platform/math/vec3.h"

namespace Core::BallSystem::Launch {
class LauncherFactory;
}
namespace Core::CameraSystem {
class CameraController;
}
namespace Core::FX {
class FXPlayer;
}
namespace Core::Teams {
class ITeam;
}

namespace Core::BattleSystem {

class Battle;
class IBattleDisplays;

/// Makes one battle per level from the services of the game scene, made at start-up.
class BattleFactory {
public:
    BattleFactory(const BattleSettings& battleSettings, BallSystem::Launch::LauncherFactory& launcherFactory,
                  CameraSystem::CameraController& cameraController, const FX::FXPlayer& fxPlayer);

    /// A new battle between the teams, in their order of moves; not started.
    std::unique_ptr<Battle> CreateBattle(const std::vector<Teams::ITeam*>& teams,
                                         platform::Vec3 launcherPosition, Teams::ITeam& playerTeam,
                                         IBattleDisplays& battleDisplays) const;

private:
    BattleSettings _battleSettings;
    BallSystem::Launch::LauncherFactory& _launcherFactory;
    platform::Ref<CameraSystem::CameraController> _cameraController;
    const FX::FXPlayer& _fxPlayer;
};

}  // namespace Core::BattleSystem
