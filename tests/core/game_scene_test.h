#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "core/game_dependencies.h"
#include "core/game_environment.h"
#include "core/game_installer.h"
#include "game_content.h"
#include "platform/content/content_loader.h"
#include "platform/haptics/recording_haptics_player.h"
#include "platform/scene/world.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/headless_app.h"

namespace game_content {

/// A small level: the launcher marker, the smallest bastion for each side, a field, and its
/// one installer.
inline std::string SmallLevel(const std::string& name, const std::string& field = "funnel_field") {
    return R"({"type": "scene", "name": ")" + name + R"(", "objects": [
      {"name": "Launcher", "id": "launcher", "position": [2.5, 2, 0]},
      {"name": "Player bastion", "id": "player", "instance": "templates/bastions/outpost_player.json"},
      {"name": "Enemy bastion", "id": "enemy", "instance": "templates/bastions/outpost_enemy.json"},
      {"name": "Field", "instance": "templates/fields/)" +
           field + R"(.json"},
      {"name": "Level", "components": [{"type": "LevelInstaller", "fields": {
        "_launcherSpawnpoint": {"ref": "launcher"}, "_playerBastion": {"ref": "player"},
        "_enemyBastion": {"ref": "enemy"}, "_pointsManagerInstaller": {}}}]}]})";
}

/// The real game scene over the given level scenes, with the saved progress and the analytics
/// in a scratch folder of the content copy and the device's haptics recorded: the one
/// stand-in, since a test machine has nothing to vibrate.
class GameSceneTest : public testing::Test {
protected:
    explicit GameSceneTest(const std::vector<std::string>& levels)
        : content(levels), store(content.Root() / "saved"), analytics(content.Root() / "analytics.jsonl") {
        world.SetRethrowExceptions(true);
        auto& environment = world.Service<Core::GameEnvironment>();
        environment.Store = &store;
        environment.Analytics = &analytics;
        environment.Haptics = &haptics;
    }

    /// Loads the game scene and runs frames until its installer is up.
    void StartGame() {
        auto& loader = world.Service<platform::ContentLoader>();
        loader.SetContentRoot(content.Root());
        loader.LoadSceneAsync({"scenes/game.json"}, 0, [](const platform::SceneLoadResult& load) {
            ASSERT_EQ(load.status, platform::SceneLoadStatus::Loaded) << load.error;
        });
        app.RunUntil([this] { return world.FindObjectOfType<Core::GameInstaller>() != nullptr; }, 600);
        installer = world.FindObjectOfType<Core::GameInstaller>();
        ASSERT_NE(installer, nullptr);
        ASSERT_NE(installer->Game(), nullptr);
    }

    Core::Game& Game() const { return *installer->Game(); }
    Core::GameDependencies& Services() const { return *installer->Dependencies(); }

    GameContent content;
    platform::KeyValueStore store;
    platform::AnalyticsClient analytics;
    platform::RecordingHapticsPlayer haptics;
    platform::HeadlessApp app{7};
    platform::World& world = app.GetWorld();
    Core::GameInstaller* installer = nullptr;
};

}  // namespace game_content
