#pragma once

#include "core/battle_system/i_battle_displays.h"
#include "platform/base/ref.h"
#include "platform/camera/camera.h"
#include "platform/content/reflection.h"

namespace Core::UI::Screens::Game {

class ArrowTypeDisplay;

namespace PointCollecting {
class PointCollectingEffect;
}
namespace BastionWarriors {
class BastionWarriorsDisplay;
}

/// The displays the battle drives, authored on the game screen: the point-collecting effect,
/// the warrior counters and the arrow-type badge.
class BattleDisplays : public BattleSystem::IBattleDisplays {
public:
    static void Reflect(platform::TypeBuilder<BattleDisplays>& type);

    /// Gives the camera to the collecting effect and the warrior counters.
    void Initialize(platform::Ref<platform::Camera> camera);

    BattleSystem::IPointCollectingEffect& PointCollectingEffect() override;
    BattleSystem::IBastionWarriorsDisplay& BastionWarriorsDisplay() override;
    BattleSystem::IArrowTypeDisplay& ArrowTypeDisplay() override;
    /// Removes the flying icons and the warrior counters; the badge stays as it is.
    void ResetSelf() override;

private:
    platform::Ref<PointCollecting::PointCollectingEffect> _pointCollectingEffect;
    platform::Ref<BastionWarriors::BastionWarriorsDisplay> _bastionWarriorsDisplay;
    platform::Ref<Game::ArrowTypeDisplay> _arrowTypeDisplay;
    platform::Ref<platform::Camera> _camera;
};

}  // namespace Core::UI::Screens::Game
