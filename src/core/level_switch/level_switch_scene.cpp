/*
 * Registers the level entry as a record whose one reflected field is the reference to its scene.
 */
#include "core/level_switch/level_switch_scene.h"

SIEGEBALL_RECORD(Core::LevelSwitch::LevelSwitchScene, "LevelSwitchScene")

namespace Core::LevelSwitch {

void LevelSwitchScene::Reflect(platform::TypeBuilder<LevelSwitchScene>& type) {
    type.Field("_assetReference", &LevelSwitchScene::_assetReference);
}

}  // namespace Core::LevelSwitch
