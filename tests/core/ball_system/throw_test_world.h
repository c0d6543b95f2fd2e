#pragma once

#include <memory>

#include "core/ball_system/ball.h"
#include "core/ball_system/launch/launcher_factory.h"
#include "core/ball_system/launch/launcher_factory_installer.h"
#include "core/ball_system/launch/slingshot_system/slingshot.h"
#include "core/fx/fx_installer.h"
#include "core/teams/team_prefab.h"
#include "platform/base/object.h"
#include "platform/content/content_loader.h"
#include "platform/time/headless_app.h"

namespace Core::BallSystem::Testing {

/// A launcher input the test drives by hand, as the game screen or the enemy would.
class ManualLauncherInput : public platform::Object, public Launch::ILauncherInput {
public:
    platform::Event<>& Released() override { return released; }
    platform::Event<platform::Vec2>& Drag() override { return drag; }
    void ToggleInput(bool isEnabled) override { enabled = isEnabled; }

    platform::Event<> released;
    platform::Event<platform::Vec2> drag;
    bool enabled = false;
};

/// A headless world over the shipped content: the effects, both teams' ball factories and the
/// slingshot factory, all loaded from the real files.
class ThrowTestWorld {
public:
    ThrowTestWorld() {
        World().SetRethrowExceptions(true);
        Loader().SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        fx = *Loader().LoadData<FX::FXInstaller>({"data/fx_installer.json"});
        fx.LoadAllFXEffects(World());
        player = std::make_shared<Teams::TeamPrefab>(
            *Loader().LoadData<Teams::TeamPrefab>({"data/teams/player_team.json"}));
        enemy = std::make_shared<Teams::TeamPrefab>(
            *Loader().LoadData<Teams::TeamPrefab>({"data/teams/enemy_team.json"}));
        launchers = std::make_unique<Launch::LauncherFactory>(
            Loader()
                .LoadData<Launch::LauncherFactoryInstaller>({"data/launcher_factory_installer.json"})
                ->Create(World()));
    }

    platform::World& World() { return app.GetWorld(); }
    platform::ContentLoader& Loader() { return World().Service<platform::ContentLoader>(); }
    Teams::BallFactory& PlayerBalls() { return player->TeamData().BallFactory(); }

    /// A player ball from the shipped template, its factory initialised first.
    Ball& NewBall() {
        PlayerBalls().Initalize(World(), fx.CreateFXPlayer());
        return static_cast<Ball&>(PlayerBalls().Create());
    }
    Launch::SlingshotSystem::Slingshot& NewSlingshot(Launch::ILauncherInput& input,
                                                     platform::Vec3 at = {2.5f, 2.0f, 0.0f}) {
        return static_cast<Launch::SlingshotSystem::Slingshot&>(launchers->Create(at, input));
    }

    platform::HeadlessApp app;
    FX::FXInstaller fx;
    std::shared_ptr<Teams::TeamPrefab> player;
    std::shared_ptr<Teams::TeamPrefab> enemy;
    std::unique_ptr<Launch::LauncherFactory> launchers;
};

}  // namespace Core::BallSystem::Testing
