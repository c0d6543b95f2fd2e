#pragma once

#include "core/level_switch/resetting/i_reset.h"

namespace Core::BattleSystem {

class IPointCollectingEffect;
class IBastionWarriorsDisplay;
class IArrowTypeDisplay;

/// The displays the battle drives, bundled by the game screen. `ResetSelf` removes what the
/// displays created for the battle.
class IBattleDisplays : public LevelSwitch::Resetting::IReset {
public:
    virtual IPointCollectingEffect& PointCollectingEffect() = 0;
    virtual IBastionWarriorsDisplay& BastionWarriorsDisplay() = 0;
    virtual IArrowTypeDisplay& ArrowTypeDisplay() = 0;
};

}  // namespace Core::BattleSystem
