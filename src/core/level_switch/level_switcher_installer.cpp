/*
 * Exposes the authored level list to content and builds switchers from it; each switcher gets its
 * own copy of the list, so only the loader has to outlive it.
 */
#include "core/level_switch/level_switcher_installer.h"

SIEGEBALL_RECORD(Core::LevelSwitch::LevelSwitcherInstaller, "LevelSwitcherInstaller")

namespace Core::LevelSwitch {

void LevelSwitcherInstaller::Reflect(platform::TypeBuilder<LevelSwitcherInstaller>& type) {
    type.Field("_scenes", &LevelSwitcherInstaller::_scenes);
}

std::unique_ptr<LevelSwitcher> LevelSwitcherInstaller::Create(ILevelSceneLoader& loader) const {
    return std::make_unique<LevelSwitcher>(_scenes, loader);
}

}  // namespace Core::LevelSwitch
