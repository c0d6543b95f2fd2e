#pragma once

#include <memory>
#include <vector>

#include "core/level_switch/i_level_scene_loader.h"
#include "core/level_switch/level_switch_scene.h"
#include "core/level_switch/level_switcher.h"
#include "platform/content/reflection.h"

namespace Core::LevelSwitch {

/// Authored part of the composition root: the level list, in play order.
struct LevelSwitcherInstaller {
    static void Reflect(platform::TypeBuilder<LevelSwitcherInstaller>& type);

    /// A switcher over `_scenes`, not yet initialised, loading through `loader`.
    std::unique_ptr<LevelSwitcher> Create(ILevelSceneLoader& loader) const;

    std::vector<LevelSwitchScene> _scenes;
};

}  // namespace Core::LevelSwitch
