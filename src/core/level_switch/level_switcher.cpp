/*
 * Swaps level scenes through an asynchronous loader. A request records its entry, gives up the
 * previous scene and takes a fresh load id; the completion compares that id with the pending one
 * to tell whether it still counts. A load that counts has its scene recorded and searched for an
 * installer, which builds the level that is then announced. Initialize has to come before
 * LoadLevelByIndex and before a completion hands the services on.
 */
#include "core/level_switch/level_switcher.h"

#include <string>
#include <utility>

#include "core/level_switch/i_level_installer.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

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

LevelSwitcher::LevelSwitcher(std::vector<LevelSwitchScene> scenes, ILevelSceneLoader& loader)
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
    // While the previous level is still loading its instance is empty, so nothing is unloaded
    // here; OnSceneLoaded drops that scene on arrival.
    if (_currentLevel.has_value()) UnloadLevel(_currentLevelSceneInstance);
    _currentLevel = std::move(requested);
    LevelLoadStarted.Raise();
    const std::uint64_t loadId = ++_lastLoadId;
    // If A is requested with id 1 and B with id 2 before A arrives, A's completion carries 1,
    // finds 2 pending and is dropped.
    _pendingLoadId = loadId;
    _loader->LoadSceneAdditive(_currentLevel->AssetReference(), kLoadPriority,
                               [this, loadId](const LevelSceneLoad& load) { OnSceneLoaded(loadId, load); });
}

void LevelSwitcher::UnloadLevel(const LevelSceneInstance& sceneInstance) {
    // Copied: the argument may be the recorded instance, which is cleared here.
    const LevelSceneInstance instance = sceneInstance;
    // Instances compare by load id, so unloading some other scene leaves the recorded one alone.
    if (instance == _currentLevelSceneInstance) _currentLevelSceneInstance = {};
    if (instance.Empty()) return;
    _loader->UnloadScene(instance);
}

void LevelSwitcher::OnSceneLoaded(std::uint64_t loadId, const LevelSceneLoad& load) {
    if (loadId != _pendingLoadId) {
        // A newer level was asked for while this one loaded: it must not stay or announce itself.
        platform::Log::Info("Dropping the outdated load of " + load.debugName);
        if (!load.failed) _loader->UnloadScene(load.instance);
        return;
    }
    // Cleared before the throw below, so a failed load doesn't stay pending.
    _pendingLoadId = 0;
    if (load.failed)
        throw platform::ApplicationError("Failed to load scene with debugName: " + load.debugName);

    // Recorded before the installer search, so a scene that turns out to have none can still be
    // unloaded by the next request.
    _currentLevelSceneInstance = load.instance;
    const platform::Scene* scene = load.instance.scene.Get();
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
    // Level() is read only after Initialize, as the installer has no level before it.
    LevelLoaded.Raise(installer->Level());
}

}  // namespace Core::LevelSwitch
