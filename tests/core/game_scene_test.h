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
