#include "core/level_switch/level_switcher.h"

#include <string>
#include <utility>

#include "core/level_switch/i_level_installer.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace Core::LevelSwitch {

namespace {

/// Active level installers of one scene, in creation order. Only the newly loaded scene is
/// searched: the previous level scene may still be on its way out.
std::vector<ILevelInstaller*> FindInstallers(const platform::Scene& scene) {
    std::vector<ILevelInstaller*> found;
    for (const auto& object : scene.Objects()) {
        if (!object->IsActiveInHierarchy() || object->IsDestroyPending()) continue;
        // One object may carry several installers; each is counted, so the caller can tell none,
        // one and many apart.
        for (ILevelInstaller* installer : object->GetComponents<ILevelInstaller>())
            found.push_back(installer);
    }
    return found;
}

}  // namespace

LevelSwitcher::LevelSwitcher(std::vector<LevelSwitchScene> scenes, platform::ContentLoader& loader)
    : _scenes(std::move(scenes)), _loader(&loader) {}

void LevelSwitcher::Initialize(IGameDependencies& gameDependencies) {
    // Only the address is kept: the services must stay alive for as long as levels are loaded.
    _gameDependencies = &gameDependencies;
    _isInitialized = true;
}

void LevelSwitcher::LoadLevelByIndex(int index) {
    if (!_isInitialized)
        throw platform::ApplicationError("LevelSwitcher is not initialized. Use Initialize()");
    if (index < 0 || index >= LevelsCount()) {
        throw platform::ArgumentOutOfRangeError("Level index " + std::to_string(index) +
                                                " is out of range: there are " +
                                                std::to_string(LevelsCount()) + " levels");
    }
    LoadLevel(_scenes[static_cast<std::size_t>(index)]);
}

void LevelSwitcher::LoadLevel(const LevelSwitchScene& scene) {
    // Copied first: `scene` may be the current entry itself.
    LevelSwitchScene requested = scene;
    if (_currentLevel.has_value()) UnloadLevel(_currentLevelSceneInstance);
    _currentLevel = std::move(requested);
    LevelLoadStarted.Raise();
    const std::uint64_t request = ++_lastRequest;
    _pendingRequest = request;
    _loader->LoadSceneAsync(
        _currentLevel->AssetReference(), kLoadPriority,
        [this, request, alive = std::weak_ptr<const bool>(_alive)](const platform::SceneLoadResult& load) {
            if (alive.expired()) return;
            OnLoadCompleted(request, load);
        });
}

void LevelSwitcher::UnloadLevel(const platform::Ref<platform::Scene>& sceneInstance) {
    platform::Scene* scene = sceneInstance.Get();
    if (scene == _currentLevelSceneInstance.Get()) _currentLevelSceneInstance = nullptr;
    // Nothing loaded yet (the first level, or a load still on its way) or already gone.
    if (scene == nullptr || !scene->IsLoaded()) return;
    _loader->UnloadScene(*scene);
}

void LevelSwitcher::OnLoadCompleted(std::uint64_t request, const platform::SceneLoadResult& load) {
    if (request != _pendingRequest) {
        // A newer level was asked for while this one loaded: it must not stay or announce itself.
        platform::Log::Info("Dropping the outdated load of " + load.debugName);
        UnloadLevel(load.scene);
        return;
    }
    _pendingRequest = 0;
    OnSceneLoaded(load);
}

void LevelSwitcher::OnSceneLoaded(const platform::SceneLoadResult& load) {
    if (load.status == platform::SceneLoadStatus::Failed) {
        throw platform::ApplicationError("Failed to load scene with debugName: " + load.debugName);
    }
    if (!_currentLevel.has_value()) throw platform::InvalidOperationError("No level load was requested");
    _currentLevelSceneInstance = load.scene;
    platform::Scene* scene = load.scene.Get();
    // What the battle makes (balls, warriors, arrows, ragdolls) belongs to the level and goes
    // with it, so the next battle starts with nothing of this one's.
    if (scene != nullptr) scene->GetWorld().SetActiveScene(*scene);
    const std::string sceneName = scene != nullptr ? scene->Name() : std::string();
    const std::vector<ILevelInstaller*> installers =
        scene != nullptr ? FindInstallers(*scene) : std::vector<ILevelInstaller*>{};
    if (installers.empty()) {
        throw platform::MissingReferenceError("No ILevelInstaller on level " + sceneName +
                                              ". Add ILevelInstaller to scene");
    }
    if (installers.size() > 1) {
        platform::Log::Warning("There are more than 1 ILevelInstaller on scene " + sceneName +
                               ". Must be only 1. Selecting the first one found");
    }
    ILevelInstaller* installer = installers.front();
    installer->Initialize(*_currentLevel, _gameDependencies);
    LevelLoaded.Raise(installer->Level());
}

}  // namespace Core::LevelSwitch
