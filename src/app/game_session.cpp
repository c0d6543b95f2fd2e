#include "app/game_session.h"

#include "app/level_list.h"
#include "core/game.h"
#include "core/game_environment.h"
#include "core/game_installer.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"

namespace app {

GameSession::GameSession(platform::World& world, const std::filesystem::path& contentRoot,
                         platform::KeyValueStore& store, platform::AnalyticsClient& analytics,
                         platform::IHapticsPlayer* haptics, int startLevel)
    : _world(&world) {
    auto& environment = world.Service<Core::GameEnvironment>();
    environment.Store = &store;
    environment.Analytics = &analytics;
    environment.Haptics = haptics;
    environment.StartLevel = startLevel;
    auto& content = world.Service<platform::ContentLoader>();
    // A library already on this root is kept, with what it has read (ahead) so far.
    if (!content.UsesRoot(contentRoot)) content.SetContentRoot(contentRoot);
    // The callback shares ownership of the failure text instead of capturing this, so it can still
    // write there if the session is gone when the load ends.
    content.LoadSceneAsync({LevelList::kGameScene}, 0,
                           [failure = _failure](const platform::SceneLoadResult& load) {
                               if (load.status == platform::SceneLoadStatus::Failed) *failure = load.error;
                           });
}

std::string GameSession::Failure() const {
    if (!_failure->empty()) return *_failure;
    // A level's load reports its fault to the loader's log only; the game waits on it for good.
    return _world->Service<platform::ContentLoader>().FirstFailure();
}

// Looks the installer up on each call, since it appears only with the scene.
Core::Game* GameSession::Game() const {
    auto* installer = _world->FindObjectOfType<Core::GameInstaller>();
    return installer != nullptr ? installer->Game() : nullptr;
}

}  // namespace app
