#pragma once

#include <functional>

#include "core/level_switch/level_scene_instance.h"
#include "platform/content/asset_ref.h"

namespace Core::LevelSwitch {

/// The asynchronous loading of level scenes the switcher needs: additive loads that report
/// once, on the main thread and in a later frame, and unloads.
class ILevelSceneLoader {
public:
    using Completed = std::function<void(const LevelSceneLoad&)>;

    virtual ~ILevelSceneLoader() = default;
    /// Loads the scene behind `scene` next to the scenes already loaded, activated once loaded;
    /// `completed` is called once, in a later frame. Higher priorities are served first.
    virtual void LoadSceneAdditive(const platform::AssetRef& scene, int priority, Completed completed) = 0;
    /// Unloads a scene this loader loaded; an empty or already unloaded instance is ignored.
    virtual void UnloadScene(const LevelSceneInstance& instance) = 0;
};

}  // namespace Core::LevelSwitch
