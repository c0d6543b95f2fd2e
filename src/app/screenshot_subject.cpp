/*
 * Fills a world with something to photograph: a small lit stage, a game screen, an effect, or a
 * ball thrown into a field of points. The caller then steps the world and takes the picture. What
 * is created is kept in the members screens_, effects_ and throw_, so the subject must outlive
 * those frames. ThrowIntoField reuses LoadEffects and ShowScreen but sets up its own light and
 * camera, so it is not combined with BuildStage.
 */
#include "app/screenshot_subject.h"

#include "core/ball_system/i_ball.h"
#include "core/debugging/debug_screen.h"
#include "core/fx/fx_effect.h"
#include "core/fx/fx_installer.h"
#include "core/game_environment.h"
#include "core/points/points_manager_installer.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/teams/team_prefab.h"
#include "core/ui/screens/fail/ui_fail_screen.h"
#include "core/ui/screens/game/point_collecting/point_collecting_effect.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "core/ui/screens/loading/ui_loading_screen.h"
#include "core/ui/screens/win/ui_win_screen.h"
#include "platform/base/error.h"
#include "platform/camera/camera.h"
#include "platform/content/content_loader.h"
#include "platform/math/random.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_environment.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace app {
namespace {

using namespace Core::UI::Screens;

// The mesh is a unit shape sized through the object's scale, so position and scale alone decide
// where the shape ends up.
platform::SceneObject& Shape(platform::World& world, const char* name, platform::PrimitiveMesh mesh,
                             platform::Vec3 position, platform::Vec3 scale, platform::Color color) {
    platform::SceneObject& object = world.CreateObject(name);
    object.SetLocalPosition(position);
    object.SetLocalScale(scale);
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetColor(color);
    return object;
}

}  // namespace

/// What a pictured throw keeps alive: the field's points, the player's team data and the record.
struct ScreenshotSubject::Throw {
    // Used by the ball's points while they are in the field, through the manager made for this
    // throw.
    std::shared_ptr<Core::Points::PointsManager> points;
    std::unique_ptr<Core::Teams::TeamPrefab> team;
    std::shared_ptr<Core::Teams::TeamBallThrowResult> record;
};

// These are the names ShowScreen understands. The command line check is built from this list, so a
// new screen has to be added in both places.
const std::vector<std::string>& ScreenshotSubject::ScreenNames() {
    static const std::vector<std::string> names{"game", "win", "fail", "loading", "debug"};
    return names;
}

void ScreenshotSubject::BuildStage(platform::World& world) {
    world.CreateObject("Environment").AddComponent<platform::RenderEnvironment>();
    platform::SceneObject& sun = world.CreateObject("Sun");
    sun.SetLocalRotation(platform::Quat::Euler(50.0f, -35.0f, 0.0f));
    sun.AddComponent<platform::Light>();
    Shape(world, "Ground", platform::PrimitiveMesh::Plane, {0, 0, 6}, {4, 1, 4}, {0.42f, 0.62f, 0.32f, 1});
    const platform::Color stone{0.78f, 0.72f, 0.62f, 1};
    for (int column = 0; column < 3; ++column) {
        // The centres lie at x = -1, 0 and 1, one unit apart. At 0.95 wide the blocks leave gaps
        // of 0.05, which keeps them apart in the picture.
        Shape(world, "Block", platform::PrimitiveMesh::Box, {-1.0f + column, 0.5f, 9.0f},
              {0.95f, 0.95f, 0.95f}, stone);
    }
    platform::SceneObject& eye = world.CreateObject("Main Camera");
    eye.SetLocalPosition({0, 2.5f, -4.0f});
    eye.SetLocalRotation(platform::Quat::Euler(15.0f, 0.0f, 0.0f));
    eye.AddComponent<platform::Camera>().SetMain(true);
}

// Loads the screens' template, gathers the UIScreen components under its root and shows the named
// one. "debug" is the game screen with the overlay switched on over it. An unknown name throws,
// though only after the templates have been added to the world.
void ScreenshotSubject::ShowScreen(platform::World& world, const std::string& name) {
    auto& content = world.Service<platform::ContentLoader>();
    platform::SceneObject& root = content.Instantiate({"ui/screens.json"});
    platform::SceneObject& overlay = content.Instantiate({"ui/debug_screen.json"});
    overlay.SetActive(name == "debug");
    world.Service<Core::GameEnvironment>().ShowDebugOverlay = name == "debug";
    if (name == "debug") overlay.GetComponent<Core::Debugging::DebugScreen>()->Initialize();

    std::vector<UIScreen*> found;
    root.GetComponentsInChildren(found);
    std::vector<platform::Ref<UIScreen>> refs(found.begin(), found.end());
    // Kept in a member because the screens go on being used in the frames after this returns.
    screens_ = std::make_unique<UIScreens>(refs);
    if (name == "game" || name == "debug") return screens_->GetScreen<Game::UIGameScreen>().ShowOne();
    if (name == "win") {
        // Level 3 won with two stars, as a player who lost a good part of the bastion sees it.
        auto& win = screens_->GetScreen<Win::UIWinScreen>();
        win.ShowResult(2, 2);
        return win.ShowOne();
    }
    if (name == "fail") return screens_->GetScreen<Fail::UIFailScreen>().ShowOne();
    if (name == "loading") {
        auto& loading = screens_->GetScreen<Loading::UILoadingScreen>();
        loading.ShowOne();
        return loading.ShowProgressBar();
    }
    throw platform::ArgumentError("There is no screen called '" + name + "'");
}

void ScreenshotSubject::PlayEffect(platform::World& world, const std::string& id) {
    LoadEffects(world);
    // The effect player must exist first, so LoadEffects comes before this. The point is in front
    // of the stage's blocks, which stand at z = 9.
    effects_->Create(id).AtPosition({0, 1.0f, 6.0f}).Play();
}

void ScreenshotSubject::LoadEffects(platform::World& world) {
    auto& content = world.Service<platform::ContentLoader>();
    // Dereferencing gives this function its own copy of the installer data, so loading the effects
    // works on the copy and not on the loaded asset.
    Core::FX::FXInstaller installer = *content.LoadData<Core::FX::FXInstaller>({"data/fx_installer.json"});
    installer.LoadAllFXEffects(world);
    effects_ = std::make_unique<Core::FX::FXPlayer>(installer.CreateFXPlayer());
}

void ScreenshotSubject::ThrowIntoField(platform::World& world, const std::string& field, std::uint64_t seed) {
    auto& content = world.Service<platform::ContentLoader>();
    world.CreateObject("Environment").AddComponent<platform::RenderEnvironment>();
    platform::SceneObject& sun = world.CreateObject("Sun");
    sun.SetLocalRotation(platform::Quat::Euler(50.0f, -35.0f, 0.0f));
    sun.AddComponent<platform::Light>();
    // The whole pit, from the slingshot's place down to the respawn zone, on a portrait screen.
    platform::SceneObject& eye = world.CreateObject("Main Camera");
    eye.SetLocalPosition({2.5f, -11.5f, -30.0f});
    auto& camera = eye.AddComponent<platform::Camera>();
    camera.SetMain(true);

    // The order from here on matters: the points manager and the ball factory need the effects,
    // and the collecting effect can be found only once the game screen is in the world.
    LoadEffects(world);
    ShowScreen(world, "game");
    auto& collecting = *world.FindObjectOfType<Game::PointCollecting::PointCollectingEffect>();
    collecting.Initialize(&camera);

    content.Instantiate({field});
    throw_ = std::make_shared<Throw>();
    throw_->points = Core::Points::PointsManagerInstaller{}.Create(world, *effects_);
    throw_->team = std::make_unique<Core::Teams::TeamPrefab>(
        *content.LoadData<Core::Teams::TeamPrefab>({"data/teams/player_team.json"}));
    Core::Teams::BallFactory& balls = throw_->team->TeamData().BallFactory();
    // The factory gets its world and effects before it is asked for a ball.
    balls.Initalize(world, *effects_);
    Core::BallSystem::IBall& ball = balls.Create();
    ball.SetPosition({2.5f, 2.0f, 0.0f});
    throw_->record = std::make_shared<Core::Teams::TeamBallThrowResult>(nullptr);
    const platform::AssetRef icon = throw_->team->TeamData().PointCollectingEffectItem();
    // Subscribed before the attack starts, so the first point collected is seen too. The newest
    // point is the last in the record; one whose reference is already empty is skipped. The icon
    // is captured by value because the local ends with this function.
    throw_->record->PointsCollectedUpdated.Subscribe(
        [&collecting, icon](Core::Teams::TeamBallThrowResult& record, int) {
            if (auto* point = record.CollectedPoints().back().Get()) collecting.PlayCollecting(*point, icon);
        });
    // The ball receives the record before it is launched, so that what it collects on the way is
    // counted in it.
    ball.OnAttackStart(throw_->record);
    platform::Random random(seed);
    // The target lies up to 6.5 units to either side of the ball's x of 2.5, and 5 to 8 units
    // below its y of 2. Braces evaluate from left to right, so x is drawn before y and a given
    // seed gives the same throw.
    ball.LookAt({random.Range(-4.0f, 9.0f), random.Range(-6.0f, -3.0f)});
    ball.Launch(16.0f);
}

}  // namespace app
