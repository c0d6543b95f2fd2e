#include "core/battle_system/battle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle_doubles.h"
#include "core/ball_system/launch/launcher_factory.h"
#include "core/battle_system/battle_factory.h"
#include "core/camera_system/camera_controller.h"
#include "core/camera_system/camera_controller_installer.h"
#include "core/fx/fx_player.h"
#include "core/points/point_bomb_object.h"
#include "core/points/point_object.h"
#include "platform/base/log.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_state_animator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/content/content_loader.h"
#include "platform/content/reflection.h"
#include "platform/time/headless_app.h"

namespace {

using battle_doubles::Journal;
using Core::Bastions::WarriorType;
using Core::BattleSystem::Battle;
using Core::BattleSystem::BattleEndArguments;

void SetField(const char* type, const char* field, void* record, const auto& value) {
    const platform::TypeInfo* info = platform::TypeRegistry::Instance().Find(type);
    *static_cast<std::remove_cvref_t<decltype(value)>*>(info->FindField(field)->address(record)) = value;
}

/// Two scripted sides (Blue, the player's, and Red) over real launchers from the slingshot
/// template, the real camera controller and the real warriors feeder.
class BattleTest : public testing::Test {
protected:
    BattleTest() {
        world.SetRethrowExceptions(true);
        world.Service<platform::ContentLoader>().SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        launchers.emplace(world, platform::AssetRef{"templates/launchers/slingshot.json"});
        BuildCameras();
        displays.journal = &journal;
        blue = &MakeTeam("Blue", {-25, 0, 0}, blueData);
        red = &MakeTeam("Red", {25, 0, 0}, redData);
        SetField("BattleSettings", "_unitsSpawnPosition", &settings, platform::Vec3{0, 3, 0});
        factory.emplace(settings, *launchers, *cameras, fx);
    }

    void BuildCameras() {
        platform::SceneObject& eye = world.CreateObject("Main Camera");
        eye.AddComponent<platform::Camera>().SetMain(true);
        animator = &eye.AddComponent<platform::CameraStateAnimator>();
        Core::CameraSystem::CameraControllerInstaller installer;
        installer._cameraController =
            &world.CreateObject("Cameras").AddComponent<Core::CameraSystem::CameraController>();
        installer._cameraStateAnimator = animator;
        std::vector<platform::Ref<platform::VirtualCamera>*> views{
            &installer._launcherWatchCamera, &installer._ballWatchCamera,  &installer._bastionWatchCamera,
            &installer._shootCamera,         &installer._fightWatchCamera, &installer._battleDoneCamera};
        const char* states[] = {"WatchLauncher", "BallWatch",  "BastionWatch",
                                "Shooting",      "FightWatch", "BattleDone"};
        for (std::size_t i = 0; i < views.size(); ++i) {
            auto& view = world.CreateObject(states[i]).AddComponent<platform::VirtualCamera>();
            animator->AddState(states[i], view);
            *views[i] = &view;
        }
        cameras = &installer.Create();
    }

    battle_doubles::Team& MakeTeam(const std::string& name, platform::Vec3 at, Core::Teams::TeamData& data) {
        SetField("TeamData", "_displayName", &data, name);
        platform::SceneObject& bastionObject = world.CreateObject(name + " bastion");
        bastionObject.SetPosition(at);
        auto& bastion = bastionObject.AddComponent<battle_doubles::Bastion>();
        bastion.name = name;
        bastion.journal = &journal;
        bastion.anchor = &battle_doubles::AddAnchor(bastionObject);
        auto& team = world.CreateObject(name).AddComponent<battle_doubles::Team>();
        team.name = name;
        team.journal = &journal;
        team.teamData = &data;
        team.bastion = &bastion;
        team.launcherInput =
            &world.CreateObject(name + " input").AddComponent<battle_doubles::LauncherInput>();
        team.shootInput.name = name;
        team.shootInput.journal = &journal;
        team.warriorsFactory.world = &world;
        team.warriorsFactory.journal = &journal;
        team.ballFactory.world = &world;
        return team;
    }

    static std::shared_ptr<Core::Teams::ITeam> Share(battle_doubles::Team& team) {
        return std::shared_ptr<Core::Teams::ITeam>(std::shared_ptr<void>(), &team);
    }

    /// A started battle over [Blue, Red] with Blue as the player, its four moments journalled.
    Battle& StartBattle() {
        battle = factory->CreateBattle({Share(*blue), Share(*red)}, {2.5f, 2, 0}, Share(*blue), displays);
        battle->AttackStart.Subscribe(
            [this](Core::Bastions::IBastion& attacker, Core::Bastions::IBastion& defender) {
                journal.push_back("AttackStart " + dynamic_cast<battle_doubles::Bastion&>(attacker).name +
                                  " -> " + dynamic_cast<battle_doubles::Bastion&>(defender).name);
            });
        battle->AttackInputApplied.Subscribe([this] { journal.push_back("AttackInputApplied"); });
        battle->AttackDone.Subscribe([this] { journal.push_back("AttackDone"); });
        battle->End.Subscribe([this](const BattleEndArguments& end) {
            journal.push_back("End " + end.WinnerTeam->TeamData().DisplayName());
        });
        battle->Start();
        return *battle;
    }

    Core::Points::PointObject& Point(const std::string& name, WarriorType type) {
        auto& point = world.CreateObject(name).AddComponent<Core::Points::PointObject>();
        SetField("PointObject", "_warriorType",
                 platform::TypeRegistry::Instance().Find("PointObject")->self(&point), type);
        return point;
    }

    Core::Points::PointObject& Bomb(const std::string& name) {
        return world.CreateObject(name).AddComponent<Core::Points::PointBombObject>();
    }

    /// Entries of the journal from `from` on.
    std::vector<std::string> Since(std::size_t from) const {
        return {journal.begin() + static_cast<long>(from), journal.end()};
    }

    std::string State() const { return animator->CurrentState(); }

    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    Journal journal;
    std::optional<Core::BallSystem::Launch::LauncherFactory> launchers;
    platform::CameraStateAnimator* animator = nullptr;
    Core::CameraSystem::CameraController* cameras = nullptr;
    Core::FX::FXPlayer fx{{}};
    Core::BattleSystem::BattleSettings settings;
    std::optional<Core::BattleSystem::BattleFactory> factory;
    battle_doubles::Displays displays;
    Core::Teams::TeamData blueData;
    Core::Teams::TeamData redData;
    battle_doubles::Team* blue = nullptr;
    battle_doubles::Team* red = nullptr;
    std::unique_ptr<Battle> battle;
};

TEST_F(BattleTest, OneMoveRunsThroughEveryPhaseOnceAndInOrder) {
    blue->bastion->AddSlot(WarriorType::Stickman, {-25, 5, 0});
    blue->bastion->AddSlot(WarriorType::Stickman, {-24, 5, 0});
    blue->bastion->AddSlot(WarriorType::BigStickman, {-23, 5, 0});
    red->bastion->AddSlot(WarriorType::Stickman, {25, 5, 0});
    blue->warriorsFactory.arriveAtOnce = false;
    platform::LogCapture log;

    StartBattle();
    // Both sides got a launcher at the marker, at the same place.
    ASSERT_NE(blue->Launcher(), nullptr);
    ASSERT_NE(red->Launcher(), nullptr);
    EXPECT_NE(blue->Launcher(), red->Launcher());
    EXPECT_EQ(journal, (Journal{"counters for 2 teams", "badge hidden", "Blue throws"}));
    EXPECT_EQ(State(), "WatchLauncher");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Log, "Team: Blue making move."));

    blue->Release();
    EXPECT_EQ(State(), "BallWatch");
    std::size_t mark = journal.size();
    blue->Collect(Point("Stickman A", WarriorType::Stickman));
    blue->Collect(Point("Big", WarriorType::BigStickman));
    blue->Collect(Bomb("Bomb"));
    // Each point plays one collecting effect for the last point, credited to the mover.
    EXPECT_EQ(Since(mark), (Journal{"collecting Stickman A for Blue", "collecting Big for Blue",
                                    "collecting Bomb for Blue"}));

    mark = journal.size();
    blue->Land();
    EXPECT_EQ(State(), "BastionWatch");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Log,
                             "Ball thrown by team: Blue. With result: \n Points Collected: 3"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Log, "Watching bastion of team: Blue"));
    // One warrior at a time: the stickman runs first, from the bastion's spot plus the offset.
    ASSERT_EQ(blue->warriorsFactory.created.size(), 1u);
    battle_doubles::Warrior* first = blue->warriorsFactory.created[0];
    EXPECT_EQ(first->feeder.start, (platform::Vec3{-25, 3, 0}));
    EXPECT_EQ(first->feeder.end, (platform::Vec3{-25, 5, 0}));
    // Updates of the result after the throw no longer play effects.
    blue->Collect(Point("Late", WarriorType::Stickman));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "collecting Late for Blue"), 0);

    auto arrive = [](battle_doubles::Warrior* warrior) {
        auto done = std::move(warrior->feeder.pending);
        done(*warrior);
    };
    arrive(first);
    ASSERT_EQ(blue->warriorsFactory.created.size(), 2u);
    EXPECT_EQ(blue->warriorsFactory.created[1]->WarriorType(), WarriorType::BigStickman);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "AttackStart Blue -> Red"), 0);
    arrive(blue->warriorsFactory.created[1]);
    // The third point (the bomb stands for a stickman) and the late one fill the second slot;
    // with every slot taken the feed is over.
    while (blue->warriorsFactory.created.back()->feeder.pending) arrive(blue->warriorsFactory.created.back());
    EXPECT_EQ(State(), "Shooting");
    EXPECT_EQ(blue->bastion->Warriors().size(), 3u);

    mark = journal.size();
    blue->shootInput.Aim({0.5f, 0.5f}, 0.7f);
    EXPECT_EQ(State(), "FightWatch");
    EXPECT_EQ(Since(mark), (Journal{"AttackInputApplied", "badge hidden", "Blue attacks explosively",
                                    "Blue aiming disabled"}));
    EXPECT_FLOAT_EQ(blue->bastion->lastTerms.Trajectory.Power(), 0.7f);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Log, "Team: [Blue] attacking Team: [Red]. With terms: "));

    mark = journal.size();
    blue->bastion->FinishAttack();
    EXPECT_EQ(Since(mark), (Journal{"AttackDone", "Red throws"}));
    EXPECT_EQ(State(), "WatchLauncher");
    EXPECT_EQ(battle->CurrentTeamMove(), 1);

    // The order of the four moments across the move.
    std::vector<std::string> moments;
    for (const std::string& entry : journal) {
        if (entry.rfind("Attack", 0) == 0 || entry.rfind("End", 0) == 0) moments.push_back(entry);
    }
    EXPECT_EQ(moments,
              (std::vector<std::string>{"AttackStart Blue -> Red", "AttackInputApplied", "AttackDone"}));
    // AttackStart comes before aiming is enabled.
    const auto start = std::find(journal.begin(), journal.end(), "AttackStart Blue -> Red");
    const auto enabled = std::find(journal.begin(), journal.end(), "Blue aiming enabled");
    EXPECT_LT(start, enabled);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "badge explosive"), 1);
}

TEST_F(BattleTest, AThrowThatCollectsNothingGoesStraightToAimingAndWithoutWarriorsTheAttackIsSkipped) {
    platform::LogCapture log;
    StartBattle();
    blue->Release();
    std::size_t mark = journal.size();
    blue->Land();
    // No bastion watch, the feed is done at once and aiming begins in the same call.
    EXPECT_FALSE(log.Contains(platform::LogLevel::Log, "Watching bastion of team: "));
    EXPECT_EQ(Since(mark), (Journal{"badge plain", "AttackStart Blue -> Red", "Blue aiming enabled"}));
    EXPECT_EQ(State(), "Shooting");

    mark = journal.size();
    blue->shootInput.Aim({0.5f, 0.5f}, 1.0f);
    // No attack and no AttackDone: the next team moves at once; the badge stays shown.
    EXPECT_EQ(Since(mark), (Journal{"AttackInputApplied", "Red throws", "Blue aiming disabled"}));
    EXPECT_TRUE(log.Contains(
        platform::LogLevel::Log,
        "Team: [Blue] doesn't have enough (at least 1) Warriors to attack. Current team Warriors: 0"));
    EXPECT_EQ(battle->CurrentTeamMove(), 1);

    // Red's move, then Blue's again: the turn wraps.
    red->Release();
    red->Land();
    red->shootInput.Aim({-0.5f, 0.5f}, 1.0f);
    EXPECT_EQ(journal.back(), "Red aiming disabled");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Blue throws"), 2);
    EXPECT_EQ(battle->CurrentTeamMove(), 0);
}

TEST_F(BattleTest, TheBattleEndsAfterAnAttackWhenAtMostOneBastionStands) {
    struct Case {
        bool blueAlive;
        bool redAlive;
        std::string ending;
    };
    for (const Case& c : {Case{true, false, "End Blue"}, Case{false, true, "End Red"},
                          Case{false, false, "End Blue"}, Case{true, true, "Red throws"}}) {
        SCOPED_TRACE(c.ending);
        journal.clear();
        blue->bastion->slots.clear();
        blue->bastion->alive = red->bastion->alive = true;
        blue->bastion->AddSlot(WarriorType::Stickman, {-25, 5, 0});
        blue->bastion->initialWarriors = 1;
        StartBattle();
        blue->Release();
        blue->Land();
        blue->shootInput.Aim({0.5f, 0.5f}, 0.7f);
        blue->bastion->alive = c.blueAlive;
        red->bastion->alive = c.redAlive;
        const std::size_t mark = journal.size();
        blue->bastion->FinishAttack();
        EXPECT_EQ(Since(mark), (Journal{"AttackDone", c.ending}));
        const bool ended = c.ending.rfind("End", 0) == 0;
        EXPECT_EQ(battle->IsEnded(), ended);
        // The closing view comes after End; no further move starts.
        EXPECT_EQ(State(), ended ? "BattleDone" : "WatchLauncher");
    }
}

TEST_F(BattleTest, InitialStickmenFillOnlyTheFreeSlots) {
    blue->bastion->AddSlot(WarriorType::Stickman, {-25, 5, 0});
    blue->bastion->AddSlot(WarriorType::Stickman, {-24, 5, 0});
    blue->bastion->AddSlot(WarriorType::BigStickman, {-23, 5, 0});
    blue->bastion->initialWarriors = 3;
    red->bastion->initialWarriors = 0;
    StartBattle();
    // Two placed at once where their slots are; the third is made, destroyed, and no fourth follows.
    ASSERT_EQ(blue->warriorsFactory.created.size(), 3u);
    EXPECT_EQ(blue->bastion->Warriors().size(), 2u);
    EXPECT_EQ(blue->warriorsFactory.created[1]->GetObject().Position(), (platform::Vec3{-24, 5, 0}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "warrior destroyed"), 1);
    EXPECT_TRUE(red->warriorsFactory.created.empty());
}

TEST_F(BattleTest, StoppingResetsEveryTeamAndLateAnswersChangeNothing) {
    blue->bastion->AddSlot(WarriorType::Stickman, {-25, 5, 0});
    blue->warriorsFactory.arriveAtOnce = false;
    StartBattle();
    blue->Release();
    blue->Collect(Point("Stickman", WarriorType::Stickman));
    blue->Land();
    ASSERT_EQ(blue->warriorsFactory.created.size(), 1u);
    std::size_t mark = journal.size();
    battle->Stop();
    battle->Stop();
    EXPECT_EQ(Since(mark), (Journal{"Blue reset", "Red reset"}));

    // The warrior still running arrives: it is not added and aiming never begins.
    battle_doubles::Warrior* runner = blue->warriorsFactory.created[0];
    auto done = std::move(runner->feeder.pending);
    done(*runner);
    EXPECT_TRUE(blue->bastion->Warriors().empty());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Blue aiming enabled"), 0);
}

}  // namespace
