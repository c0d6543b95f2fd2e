/*
 * Sets up two garrisoned bastions with the game screen and plays a finger's drag on it, so that a
 * picture shows the aiming or the shot. `Build` goes in order: effects first, because bastions and
 * warriors take the effects player, then the bastions and their warriors, then the screen, whose
 * input is enabled before the drag starts. The mode decides the rest: "aim" keeps the finger down,
 * the other modes lift it, and "explosive" marks the attack as explosive.
 */
#include "app/volley_screenshot.h"

#include <utility>

#include "core/bastions/attack_terms.h"
#include "core/bastions/attack_trajectory.h"
#include "core/bastions/bastion.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/warriors/archer/archer_warrior.h"
#include "core/bastions/warriors/explosive_barrel/explosive_barrel_warrior.h"
#include "core/fx/fx_installer.h"
#include "core/fx/fx_player.h"
#include "core/teams/player/player_bastion_shoot_slingshot_input.h"
#include "core/ui/screens/game/bastion_health/bastion_health_display.h"
#include "core/ui/screens/game/points_score_display.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "platform/base/error.h"
#include "platform/camera/camera.h"
#include "platform/content/content_loader.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_environment.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/sequence.h"
#include "platform/ui/event_system.h"

namespace app {

namespace {

using Core::Bastions::Bastion;
using Core::Bastions::WarriorType;

/// Makes the drag once the window size is known (the first frame), as a finger would.
class VolleyDrag : public platform::Component {
public:
    // A sequence that goes on after `Build` has returned, so the camera it refers to must still
    // exist a frame later.
    platform::Sequence Run(platform::Camera& camera, bool release) {
        co_await platform::NextFrame();
        // The drag is given in world points and projected by the camera, so it covers the same
        // part of the scene at any window size.
        auto toScreen = [&](platform::Vec3 world) {
            const platform::Vec3 p = camera.WorldToScreenPoint(world);
            return platform::Vec2{p.x, p.y};
        };
        auto& events = GetWorld().Service<platform::EventSystem>();
        // A pull down and to the left: the shot goes up and to the right, at about 70 % power.
        events.Submit({platform::PointerEventKind::Down, 0, toScreen({-8, 18, 0})});
        // Both moves lie on one diagonal from the press at (-8, 18): first 12 units left and down,
        // then 16, so the direction holds while the pull grows.
        events.Submit({platform::PointerEventKind::Move, 0, toScreen({-20, 6, 0})});
        events.Submit({platform::PointerEventKind::Move, 0, toScreen({-24, 2, 0})});
        // Lifted where the last move ended, so the release does not change the aim. Without it the
        // drag stays held.
        if (release) events.Submit({platform::PointerEventKind::Up, 0, toScreen({-24, 2, 0})});
    }
};

// The big type of team "enemy" gives "templates/warriors/enemy/big_archer.json"; a type without a
// case of its own gets the plain archer.
std::string Template(WarriorType type, const std::string& team) {
    switch (type) {
        case WarriorType::BigStickman:
            return "templates/warriors/" + team + "/big_archer.json";
        case WarriorType::ExplosiveBarrel:
            return "templates/warriors/" + team + "/explosive_barrel.json";
        default:
            return "templates/warriors/" + team + "/archer.json";
    }
}

/// Every free slot of the bastion gets a warrior of its type, standing in it.
void Garrison(platform::World& world, Bastion& bastion, const std::string& team,
              const Core::FX::FXPlayer& effects) {
    auto& content = world.Service<platform::ContentLoader>();
    for (Core::Bastions::BastionUnitSpawnpoint* slot : bastion.GetAllSpawnpoints()) {
        // A taken slot keeps its warrior.
        if (slot->IsBusy()) continue;
        platform::SceneObject& object = content.Instantiate({Template(slot->Type(), team)});
        // The two kinds are set up differently: an archer also needs the bastion's default
        // rotation. Either is initialized before it joins the bastion.
        if (auto* archer = object.GetComponent<Core::Bastions::Warriors::Archer::ArcherWarrior>()) {
            archer->Initialize(effects, bastion.WarriorsDefaultRotation());
        } else if (auto* barrel = object.GetComponent<
                                  Core::Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior>()) {
            barrel->Initialize(effects);
        }
        // Every template named above has to carry an `IWarrior`, since the result is dereferenced
        // at once.
        bastion.AddWarrior(*object.GetComponent<Core::Bastions::Warriors::IWarrior>());
    }
}

}  // namespace

// Keeps the effects player alive after `Build`, as bastions and warriors were given references to
// it. `effects` is declared last and so is destroyed before the installer.
struct VolleyScreenshot::Stage {
    Core::FX::FXInstaller installer;
    std::unique_ptr<Core::FX::FXPlayer> effects;
};

// `Build` compares only with "aim" and "explosive"; "volley" is what remains when neither matches.
const std::vector<std::string>& VolleyScreenshot::Modes() {
    static const std::vector<std::string> modes{"aim", "volley", "explosive"};
    return modes;
}

void VolleyScreenshot::Build(platform::World& world) {
    auto& content = world.Service<platform::ContentLoader>();
    stage_ = std::make_shared<Stage>();
    stage_->installer = *content.LoadData<Core::FX::FXInstaller>({"data/fx_installer.json"});
    // The effects are loaded before the player is created from the installer.
    stage_->installer.LoadAllFXEffects(world);
    stage_->effects = std::make_unique<Core::FX::FXPlayer>(stage_->installer.CreateFXPlayer());

    world.CreateObject("Environment").AddComponent<platform::RenderEnvironment>();
    platform::SceneObject& sun = world.CreateObject("Sun");
    sun.SetLocalRotation(platform::Quat::Euler(50.0f, -35.0f, 0.0f));
    sun.AddComponent<platform::Light>();
    // Both bastions and the sky the arc climbs into, on a landscape picture.
    platform::SceneObject& eye = world.CreateObject("Main Camera");
    eye.SetLocalPosition({0.0f, 14.0f, -40.0f});
    auto& camera = eye.AddComponent<platform::Camera>();
    camera.SetMain(true);
    platform::SceneObject& ground = world.CreateObject("Ground");
    ground.SetLocalScale({40, 1, 20});
    auto& grass = ground.AddComponent<platform::MeshRenderer>();
    grass.SetMesh(platform::PrimitiveMesh::Plane);
    grass.SetColor({0.42f, 0.62f, 0.32f, 1});

    auto& player = *content.Instantiate({"templates/bastions/outpost_player.json"}).GetComponent<Bastion>();
    auto& enemy = *content.Instantiate({"templates/bastions/outpost_enemy.json"}).GetComponent<Bastion>();
    player.Initialize();
    enemy.Initialize();
    player.InitializeFXUser(*stage_->effects);
    enemy.InitializeFXUser(*stage_->effects);
    Garrison(world, player, "player", *stage_->effects);
    Garrison(world, enemy, "enemy", *stage_->effects);

    platform::SceneObject& screens = content.Instantiate({"ui/screens.json"});
    auto* screen = screens.GetComponentInChildren<Core::UI::Screens::Game::UIGameScreen>();
    // The same camera that `VolleyDrag` projects its points with.
    screen->Initialize(&camera);
    screen->BastionHealthDisplay()->OnBastionsCreated(player, enemy);
    auto* input = screen->BastionShootSlingshotInput().Get();
    // Without the aiming surface there is nothing to drag on, so this stops the build; a missing
    // score display is merely skipped in the callback.
    if (input == nullptr) throw platform::MissingReferenceError("The game screen has no aiming surface");
    const bool explosive = mode_ == "explosive";
    auto* score = screen->PointsScore().Get();
    // Runs when the drag is released, after `Build` has returned, so it holds the scene's
    // components and a copy of `explosive`, not the mode itself. It disables the input at its end,
    // so one shot is all there is.
    input->Enable(
        [input, score, &player, &enemy, explosive](const Core::Teams::BastionShootSlingshotResult& shot) {
            if (score != nullptr) score->OnAttackStart();
            // The drag's direction and power become the trajectory, so the attack follows from the
            // points in `VolleyDrag`.
            const Core::Bastions::AttackTerms terms(
                Core::Bastions::AttackTrajectory(shot.Direction(), shot.Power()), &enemy, explosive);
            player.Attack(enemy, terms, nullptr, nullptr);
            input->Disable();
        },
        player, enemy);

    // Comes last: the sequence waits a frame before its first event, and by then the input is
    // listening.
    auto& drag = world.CreateObject("Volley drag").AddComponent<VolleyDrag>();
    drag.StartSequence(drag.Run(camera, mode_ != "aim"));
}

}  // namespace app
