#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/level_switch/i_game_dependencies.h"
#include "core/level_switch/i_level.h"
#include "core/level_switch/level_switch_scene.h"
#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/content_loader.h"
#include "platform/scene/scene.h"

namespace Core::LevelSwitch {

/// Loads the level scenes one at a time on top of the game scene: asked for a level, it
/// unloads the previous level scene, announces the load, and once the scene is in, hands the
/// scene's level installer the game-wide services and announces the level it built.
///
/// Loads do not queue: when a level is asked for while another is still loading, the newer
/// request wins. The older scene is unloaded as soon as it arrives and announces nothing.
class LevelSwitcher {
public:
    /// Priority of level scene loads.
    static constexpr int kLoadPriority = 100;

    /// `loader` must outlive the switcher.
    LevelSwitcher(std::vector<LevelSwitchScene> scenes, platform::ContentLoader& loader);
    // Pending loads call back into this very object.
    LevelSwitcher(const LevelSwitcher&) = delete;
    LevelSwitcher& operator=(const LevelSwitcher&) = delete;

    /// Raised with the installer's level once the level scene has loaded and the level is built.
    platform::Event<ILevel*> LevelLoaded;
    /// Raised when a load has been requested, before the request returns.
    platform::Event<> LevelLoadStarted;

    /// The entry most recently asked for; none before the first request.
    const std::optional<LevelSwitchScene>& CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(std::optional<LevelSwitchScene> level) { _currentLevel = std::move(level); }
    /// The loaded level scene; empty before the first load completes and once its unload has
    /// been requested.
    const platform::Ref<platform::Scene>& CurrentLevelSceneInstance() const {
        return _currentLevelSceneInstance;
    }
    void SetCurrentLevelSceneInstance(platform::Ref<platform::Scene> instance) {
        _currentLevelSceneInstance = std::move(instance);
    }
    int LevelsCount() const { return static_cast<int>(_scenes.size()); }
    /// Whether a requested load has not completed yet.
    bool IsLoading() const { return _pendingRequest != 0; }

    /// Keeps the services handed to every level installer; may be called again.
    void Initialize(IGameDependencies& gameDependencies);
    /// Loads the entry at `index` of the list. Throws `ApplicationError` before `Initialize`
    /// and `ArgumentOutOfRangeError` for an index outside the list; neither changes anything.
    void LoadLevelByIndex(int index);
    /// Unloads the previous level scene, raises `LevelLoadStarted` and requests the load.
    void LoadLevel(const LevelSwitchScene& scene);
    /// Requests the unload of a loaded level scene, without waiting for it.
    void UnloadLevel(const platform::Ref<platform::Scene>& sceneInstance);
    /// Completion of the current load: finds the scene's level installer, initialises it and
    /// raises `LevelLoaded`. Throws `ApplicationError` when the load failed and
    /// `MissingReferenceError` when the scene has no level installer.
    void OnSceneLoaded(const platform::SceneLoadResult& load);

private:
    void OnLoadCompleted(std::uint64_t request, const platform::SceneLoadResult& load);

    const std::vector<LevelSwitchScene> _scenes;
    platform::ContentLoader* _loader;
    std::optional<LevelSwitchScene> _currentLevel;
    platform::Ref<platform::Scene> _currentLevelSceneInstance;
    IGameDependencies* _gameDependencies = nullptr;
    bool _isInitialized = false;
    std::uint64_t _lastRequest = 0;
    /// The request whose completion counts; 0 when none is pending.
    std::uint64_t _pendingRequest = 0;
    /// Expires with the switcher, so that a load completing after it is gone is ignored.
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace Core::LevelSwitch
