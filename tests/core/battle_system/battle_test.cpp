/*
 * Drives a battle through whole moves and checks the order in which its parties are told things.
 * Fake teams, bastions, warriors, inputs and displays write a line to one shared journal and keep
 * the callbacks they are given; the test then calls these to launch a ball, end a throw, let
 * warriors arrive, shoot or finish an attack. Each such call runs the battle on to its next wait,
 * so no frame is ever stepped. Camera states, log lines, phases and the last attack terms are
 * checked beside the journal. Journal, teams and bastions must outlive the battle that uses them.
 */
#include "core/battle_system/battle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ball_system/launch/i_launcher.h"
#include "core/ball_system/launch/i_launcher_input.h"
#include "core/ball_system/launch/launcher_factory.h"
#include "core/ball_system/launch/launcher_factory_installer.h"
#include "core/bastions/attack_terms.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/bastions/warriors/i_warrior_self_feeder.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/battle_system/battle_factory.h"
#include "core/battle_system/i_arrow_type_display.h"
#include "core/battle_system/i_bastion_warriors_display.h"
#include "core/battle_system/i_battle_displays.h"
#include "core/battle_system/i_point_collecting_effect.h"
#include "core/camera_system/camera_anchor.h"
#include "core/camera_system/camera_controller.h"
#include "core/camera_system/camera_controller_installer.h"
#include "core/fx/fx_installer.h"
#include "core/fx/fx_player.h"
#include "core/points/point_object.h"
#include "core/points/points_manager.h"
#include "core/teams/i_bastion_shoot_slingshot_input.h"
#include "core/teams/i_team.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/teams/team_data.h"
#include "core/teams/team_prefab.h"
#include "platform/base/log.h"
#include "platform/camera/camera.h"
#include "platform/content/content_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace {

using Core::Bastions::AttackTerms;
using Core::Bastions::BastionUnitSpawnpoint;
using Core::Bastions::IBastion;
using Core::Bastions::WarriorType;
using Core::Bastions::Warriors::IWarrior;
using Core::BattleSystem::Battle;
using Core::BattleSystem::BattleEndArguments;
using Core::Teams::ITeam;
using Core::Teams::TeamBallThrowResult;
using Journal = std::vector<std::string>;

bool Has(const Journal& journal, const std::string& line) {
    return std::find(journal.begin(), journal.end(), line) != journal.end();
}
/// Position of `line` in the journal; the journal's size when it is not there.
std::size_t At(const Journal& journal, const std::string& line) {
    // Finds the first occurrence only, so a line that repeats in later turns is placed by its
    // earliest entry. A missing line ranks behind every line that is there, which makes EXPECT_LT
    // fail when the one expected first was never written.
    return static_cast<std::size_t>(std::find(journal.begin(), journal.end(), line) - journal.begin());
}

/// A warrior that walks in at once when told to, or when the test says so.
class FakeWarrior : public platform::Object,
                    public IWarrior,
                    public Core::Bastions::Warriors::IWarriorSelfFeeder {
public:
    FakeWarrior(Journal& journal, ::Core::Bastions::WarriorType type) : journal_(journal), type_(type) {}

    platform::Event<IWarrior&>& Died() override { return died_; }
    IWarriorSelfFeeder& SelfFeeder() override { return *this; }
    ::Core::Bastions::WarriorType WarriorType() const override { return type_; }
    void AttachToSpawnPoint(BastionUnitSpawnpoint&, platform::Quat) override {}
    void Attack(const AttackTerms&, AttackCallback, AttackCallback) override {}
    void DestroySelf() override { journal_.push_back("warrior destroyed"); }
    // Only stores the callback. The warrior counts as still walking until the test calls arrive,
    // which lets a test look at the battle while it waits.
    void Feed(platform::Vec3, platform::Vec3, float, FeedDone done) override {
        journal_.push_back("warrior walks in");
        arrive = std::move(done);
    }
    void ForceFeed(platform::Vec3 end) override { placedAt = end; }

    FeedDone arrive;
    // Starts at a point that no slot has, since slots lie at x of 0 or more and y of 10, so a
    // warrior that was never placed is easy to tell apart.
    platform::Vec3 placedAt{-1, -1, -1};

private:
    Journal& journal_;
    ::Core::Bastions::WarriorType type_;
    platform::Event<IWarrior&> died_;
};

class FakeWarriorsFactory : public Core::Bastions::Warriors::IWarriorsFactory {
public:
    explicit FakeWarriorsFactory(Journal& journal) : journal_(journal) {}
    void LoadAll() override {}
    IWarrior& Create(WarriorType type, const Core::FX::FXPlayer&, IBastion&) override {
        journal_.push_back("warrior created");
        made.push_back(std::make_unique<FakeWarrior>(journal_, type));
        return *made.back();
    }
    // Owns the warriors for as long as the team lives, also those told to destroy themselves,
    // which only write a journal line. Holding them by pointer keeps the references given out by
    // Create valid when the vector grows.
    std::vector<std::unique_ptr<FakeWarrior>> made;

private:
    Journal& journal_;
};

/// A bastion with a given number of stickman slots; its attack starts at once and is finished
/// by the test.
class FakeBastion : public platform::Object, public IBastion {
public:
    FakeBastion(Journal& journal, std::string name, platform::World& world, int slots)
        : journal_(journal), name_(std::move(name)) {
        platform::SceneObject& object = world.CreateObject(name_);
        anchor_ =
            &world.CreateObject(name_ + " anchor", &object).AddComponent<Core::CameraSystem::CameraAnchor>();
        for (int i = 0; i < slots; ++i) {
            platform::SceneObject& slot = world.CreateObject(name_ + " slot", &object);
            // Slot i sits at {i, 10, 0}, so a warrior's position tells which slot it was given:
            // the second one belongs at x = 1.
            slot.SetPosition({static_cast<float>(i), 10.0f, 0.0f});
            slots_.push_back(&slot.AddComponent<BastionUnitSpawnpoint>());
        }
    }

    Core::CameraSystem::CameraAnchor* CameraAnchor() const override { return anchor_; }
    platform::Event<IBastion&, float>& HealthChanged() override { return health_; }
    platform::Event<IBastion&>& WarriorsCountChanged() override { return count_; }
    std::vector<IWarrior*> Warriors() const override { return warriors; }
    platform::Vec3 Position() const override { return {}; }
    platform::Vec3 WarriorsDefaultRotation() const override { return {}; }
    float Health() const override { return alive ? 1.0f : 0.0f; }
    int InitialWarriorsCount() const override { return initialWarriors; }
    bool IsAlive() const override { return alive; }
    void Initialize() override {}
    void AddWarrior(IWarrior& warrior) override {
        journal_.push_back(name_ + " gets a warrior");
        warriors.push_back(&warrior);
    }
    // Slots fill in order and each warrior takes one, whatever its type, so the number of warriors
    // is also the index of the next free slot. With 2 slots and 2 warriors nothing is free, and
    // GetFreeSpawnpoint would throw; callers have to ask here first.
    bool HasFreeSpawnpoints(WarriorType) const override { return warriors.size() < slots_.size(); }
    BastionUnitSpawnpoint& GetFreeSpawnpoint(WarriorType) const override {
        return *slots_.at(warriors.size());
    }
    platform::Vec3 GetBastionAttackPoint() const override { return {}; }
    void Attack(IBastion& bastion, const AttackTerms& terms, AttackCallback started,
                AttackCallback done) override {
        journal_.push_back(name_ + " attacks " + static_cast<FakeBastion&>(bastion).name_);
        lastTerms = terms;
        // The start is reported before done is stored, and from within Attack itself, so the
        // battle must cope with being called back while it is still ordering the attack.
        if (started) started(*this);
        finish = std::move(done);
    }
    void DestroySelf() override {}

    /// The attacked bastion's health has settled.
    void FinishAttack() {
        // The callback is moved out before it runs, because it may carry the battle into further
        // turns and a new Attack would then assign finish while the old callback was still
        // executing. An attack must be under way, otherwise there is nothing to call.
        AttackCallback done = std::move(finish);
        done(*this);
    }

    std::vector<IWarrior*> warriors;
    bool alive = true;
    int initialWarriors = 0;
    AttackTerms lastTerms;
    AttackCallback finish;

private:
    Journal& journal_;
    std::string name_;
    Core::CameraSystem::CameraAnchor* anchor_ = nullptr;
    std::vector<BastionUnitSpawnpoint*> slots_;
    platform::Event<IBastion&, float> health_;
    platform::Event<IBastion&> count_;
};

class FakeShotInput : public Core::Teams::IBastionShootSlingshotInput {
public:
    FakeShotInput(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void Enable(ShootResultCallback shootResult, IBastion&, IBastion&) override {
        journal_.push_back(name_ + " aims");
        shoot = std::move(shootResult);
    }
    // Dropping the callback means a shot is only possible between Enable and Disable.
    void Disable() override {
        journal_.push_back(name_ + " stops aiming");
        shoot = nullptr;
    }
    /// The aimed shot arrives, as a drag's release or the enemy's search delivers it.
    void Shoot(platform::Vec2 direction, float power) {
        // Calls a copy, because the shot makes the battle disable this input before the call
        // returns. That clears shoot, and a callback must not be destroyed while it is running.
        ShootResultCallback callback = shoot;
        callback(Core::Teams::BastionShootSlingshotResult(direction, power));
    }
    ShootResultCallback shoot;

private:
    Journal& journal_;
    std::string name_;
};

// Gives the team something to return as its launcher input. No test raises these events; throws
// are driven through FakeTeam::Launch and EndThrow.
class FakeLauncherInput : public platform::Object, public Core::BallSystem::Launch::ILauncherInput {
public:
    platform::Event<>& Released() override { return released_; }
    platform::Event<platform::Vec2>& Drag() override { return drag_; }
    void ToggleInput(bool) override {}

private:
    platform::Event<> released_;
    platform::Event<platform::Vec2> drag_;
};

/// A team that throws when the test says so: the launch, the points the ball hits, the end.
class FakeTeam : public platform::Object, public ITeam {
public:
    // The argument is moved into prefab_, so the display name for shot is read from the member.
    // This works because prefab_ is declared before shot and members are initialised in order of
    // declaration; moving shot above it would read an unbuilt prefab.
    FakeTeam(Journal& journal, Core::Teams::TeamPrefab prefab, FakeBastion& bastion)
        : journal_(journal),
          prefab_(std::move(prefab)),
          bastion_(bastion),
          warriors(journal),
          shot(journal, prefab_.TeamData().DisplayName()) {}

    const std::string& Name() const { return prefab_.TeamData().DisplayName(); }

    platform::Event<Core::BallSystem::IBall&, const ThrowResult&>& BallLaunched() override {
        return launched_;
    }
    Core::BallSystem::Launch::ILauncherInput& LauncherInput() const override { return input_; }
    Core::Teams::IBastionShootSlingshotInput& BastionShootSlingshotInput() const override { return shot; }
    Core::BallSystem::Launch::ILauncher* Launcher() const override { return launcher_.Get(); }
    IBastion& Bastion() const override { return bastion_; }
    Core::Bastions::Warriors::IWarriorsFactory& WarriorsFactory() const override { return warriors; }
    Core::BallSystem::IBallFactory& BallFactory() const override { return prefab_.TeamData().BallFactory(); }
    Core::Teams::TeamData& TeamData() const override { return prefab_.TeamData(); }
    void SetLauncher(Core::BallSystem::Launch::ILauncher& launcher) override { launcher_.Reset(&launcher); }
    // Nothing is thrown yet: ball and callbacks are kept until the test calls Launch and then
    // EndThrow. The journal line marks the moment at which the battle hands the turn to this team.
    void ThrowBall(Core::BallSystem::IBall& ball, ThrowStarted started, ThrowEnded ended) override {
        journal_.push_back(Name() + " throws");
        ball_ = &ball;
        started_ = std::move(started);
        ended_ = std::move(ended);
    }
    void ResetSelf() override { journal_.push_back(Name() + " reset"); }

    /// The ball leaves the launcher; returns the record it fills.
    ThrowResult Launch() {
        // Each launch gets a new record, shared between the team, the battle's callback and the
        // test. The test can therefore go on adding points to it after the throw, or even the
        // battle, has ended.
        record = std::make_shared<TeamBallThrowResult>(platform::Ref<ITeam>(this));
        started_(*ball_, record);
        return record;
    }
    /// The ball reaches the respawn zone.
    void EndThrow() { ended_(record); }

private:
    Journal& journal_;
    // Mutable because the interface's const accessors hand out non-const references to parts of
    // the team. The same holds for the input, the warriors factory and the shot below.
    mutable Core::Teams::TeamPrefab prefab_;
    FakeBastion& bastion_;
    mutable FakeLauncherInput input_;
    platform::Ref<Core::BallSystem::Launch::ILauncher> launcher_;
    platform::Event<Core::BallSystem::IBall&, const ThrowResult&> launched_;
    Core::BallSystem::IBall* ball_ = nullptr;
    ThrowStarted started_;
    ThrowEnded ended_;

public:
    mutable FakeWarriorsFactory warriors;
    mutable FakeShotInput shot;
    ThrowResult record;
};

// One object stands in for the whole set of displays: each accessor returns the object itself, so
// all display calls end up in the same journal in their true order.
class FakeDisplays : public Core::BattleSystem::IBattleDisplays,
                     public Core::BattleSystem::IPointCollectingEffect,
                     public Core::BattleSystem::IBastionWarriorsDisplay,
                     public Core::BattleSystem::IArrowTypeDisplay {
public:
    explicit FakeDisplays(Journal& journal) : journal_(journal) {}
    IPointCollectingEffect& PointCollectingEffect() override { return *this; }
    IBastionWarriorsDisplay& BastionWarriorsDisplay() override { return *this; }
    IArrowTypeDisplay& ArrowTypeDisplay() override { return *this; }
    void ResetSelf() override {}
    void PlayCollecting(Core::Points::PointObject& point, ITeam& team) override {
        journal_.push_back("collect " + point.GetObject().Name() + " for " + team.TeamData().DisplayName());
    }
    void OnBattleStart(const std::vector<ITeam*>& teams) override {
        journal_.push_back("counters for " + std::to_string(teams.size()) + " teams");
    }
    void Show(bool isExplosive) override {
        journal_.push_back(isExplosive ? "badge explosive" : "badge plain");
    }
    void Hide() override { journal_.push_back("badge hidden"); }

private:
    Journal& journal_;
};

/// The battle between two fake teams over the real camera set-up, the real slingshot factory
/// and the real feeder; the journal records what every side was told, in order.
class BattleTest : public testing::Test {
protected:
    // The order matters. The content root must be set before the first load, effects and cameras
    // must exist before the factory takes them, and the teams need the effects player for their
    // ball factories. The battle comes last because it is built on all of these.
    BattleTest() {
        World().SetRethrowExceptions(true);
        Loader().SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        fx = *Loader().LoadData<Core::FX::FXInstaller>({"data/fx_installer.json"});
        fx.LoadAllFXEffects(World());
        fxPlayer = std::make_unique<Core::FX::FXPlayer>(fx.CreateFXPlayer());
        launchers = std::make_unique<Core::BallSystem::Launch::LauncherFactory>(
            Loader()
                .LoadData<Core::BallSystem::Launch::LauncherFactoryInstaller>(
                    {"data/launcher_factory_installer.json"})
                ->Create(World()));
        SetUpCameras();
        player = MakeTeam("data/teams/player_team.json", playerBastion);
        enemy = MakeTeam("data/teams/enemy_team.json", enemyBastion);
        settings._unitsSpawnPosition = {0, 1, 0};
        const Core::BattleSystem::BattleFactory factory(settings, *launchers, *cameras, *fxPlayer);
        battle = factory.CreateBattle({player.get(), enemy.get()}, launcherAt, *player, displays);
        Subscribe();
    }

    /// A fresh battle between the fixture's teams, its moments written to the journal.
    void NewBattle() {
        // The new battle is built before the assignment destroys the old one. Subscriptions belong
        // to a battle's own events, so they have to be made again for each, or its moments would
        // be missing from the journal.
        battle = std::make_unique<Battle>(std::vector<ITeam*>{player.get(), enemy.get()}, *launchers,
                                          launcherAt, settings, *cameras, *fxPlayer, *player, displays);
        Subscribe();
    }

    void Subscribe() {
        // The journal gets the arguments as text, so a finished battle shows up as a line such as
        // "WinnerTeam: Player".
        battle->End.Subscribe([this](const BattleEndArguments& end) { journal.push_back(end.ToString()); });
        battle->AttackStart.Subscribe([this](IBastion&, IBastion&) { journal.push_back("AttackStart"); });
        battle->AttackInputApplied.Subscribe([this] { journal.push_back("AttackInputApplied"); });
        battle->AttackDone.Subscribe([this] { journal.push_back("AttackDone"); });
    }

    platform::World& World() { return app.GetWorld(); }
    platform::ContentLoader& Loader() { return World().Service<platform::ContentLoader>(); }
    std::string CameraState() const { return animator->CurrentState(); }

    void SetUpCameras() {
        platform::SceneObject& eye = World().CreateObject("Main Camera");
        eye.AddComponent<platform::Camera>().SetMain(true);
        animator = &eye.AddComponent<platform::CameraStateAnimator>();
        Core::CameraSystem::CameraControllerInstaller installer;
        installer._cameraController =
            &World().CreateObject("Cameras").AddComponent<Core::CameraSystem::CameraController>();
        installer._cameraStateAnimator = animator;
        std::vector<platform::VirtualCamera*> views;
        // The order of these names is tied to the indices used below: views[0] is the launcher
        // view and views[5] the one for a finished battle. A name added or moved here needs the
        // same change there.
        for (const char* state :
             {"WatchLauncher", "BallWatch", "BastionWatch", "Shooting", "FightWatch", "BattleDone"}) {
            views.push_back(&World().CreateObject(state).AddComponent<platform::VirtualCamera>());
            animator->AddState(state, *views.back());
        }
        installer._launcherWatchCamera = views[0];
        installer._ballWatchCamera = views[1];
        installer._bastionWatchCamera = views[2];
        installer._shootCamera = views[3];
        installer._fightWatchCamera = views[4];
        installer._battleDoneCamera = views[5];
        cameras = &installer.Create();
    }

    std::unique_ptr<FakeTeam> MakeTeam(const char* data, std::unique_ptr<FakeBastion>& bastion) {
        Core::Teams::TeamPrefab prefab = *Loader().LoadData<Core::Teams::TeamPrefab>({data});
        // The ball factory is prepared before the prefab is moved into the team.
        prefab.TeamData().BallFactory().Initalize(World(), *fxPlayer);
        // The bastion goes to the caller's pointer because the team only keeps a reference to it,
        // so it has to be stored somewhere that outlives the team. Its name is derived from the
        // team's, which gives journal lines such as "Player bastion attacks Enemy bastion".
        bastion =
            std::make_unique<FakeBastion>(journal, prefab.TeamData().DisplayName() + " bastion", World(), 4);
        return std::make_unique<FakeTeam>(journal, std::move(prefab), *bastion);
    }

    Core::Points::PointObject& Point(const std::string& kind) {
        platform::SceneObject& object =
            Loader().Instantiate(platform::AssetRef{"templates/points/" + kind + ".json"});
        auto& point = *object.GetComponentInChildren<Core::Points::PointObject>();
        // Renamed to its kind so that the journal reads "collect bomb_point for Player", whatever
        // the template calls the object.
        point.GetObject().SetName(kind);
        return point;
    }

    /// A whole throw by `team` that hits the given points.
    void Throw(FakeTeam& team, const std::vector<std::string>& kinds) {
        const auto record = team.Launch();
        for (const std::string& kind : kinds) record->AddPoint(Point(kind));
        team.EndThrow();
    }
    /// Every warrior of the feed walks in, one after the other.
    void WalkAllIn(FakeTeam& team) {
        // Walks by index and reads the size again on each round, because an arrival calls into the
        // battle, and an iterator would not survive a warrior being added.
        for (std::size_t i = 0; i < team.warriors.made.size(); ++i) {
            auto& warrior = *team.warriors.made[i];
            // Taking the callback out makes each warrior arrive only once. The list still holds
            // warriors from earlier moves and battles, and those that were placed directly never
            // had a callback; both are passed over.
            if (warrior.arrive) std::exchange(warrior.arrive, nullptr)(warrior);
        }
    }

    // Declared first and so destroyed last, since the members below point to objects in its world.
    platform::HeadlessApp app;
    Journal journal;
    Core::FX::FXInstaller fx;
    std::unique_ptr<Core::FX::FXPlayer> fxPlayer;
    std::unique_ptr<Core::BallSystem::Launch::LauncherFactory> launchers;
    platform::CameraStateAnimator* animator = nullptr;
    Core::CameraSystem::CameraController* cameras = nullptr;
    // The bastions stand before the teams, and the teams before the battle, so that on destruction
    // whatever refers to another object goes before it does.
    std::unique_ptr<FakeBastion> playerBastion;
    std::unique_ptr<FakeBastion> enemyBastion;
    std::unique_ptr<FakeTeam> player;
    std::unique_ptr<FakeTeam> enemy;
    FakeDisplays displays{journal};
    Core::BattleSystem::BattleSettings settings;
    platform::Vec3 launcherAt{2.5f, 2.0f, 0.0f};
    std::unique_ptr<Battle> battle;
};

TEST_F(BattleTest, AMoveRunsThrowFeedAimAttackInOrderAndPassesTheTurn) {
    battle->Start();
    ASSERT_NE(player->Launcher(), nullptr);
    ASSERT_NE(enemy->Launcher(), nullptr);
    EXPECT_NE(player->Launcher(), enemy->Launcher());
    // Compares the whole journal, not single lines, so any extra message at the start of a battle
    // would fail here too.
    EXPECT_EQ(journal, (Journal{"counters for 2 teams", "badge hidden", "Player throws"}));
    EXPECT_EQ(CameraState(), "WatchLauncher");

    const auto record = player->Launch();
    EXPECT_EQ(CameraState(), "BallWatch");
    record->AddPoint(Point("stickman_point"));
    record->AddPoint(Point("big_stickman_point"));
    EXPECT_TRUE(Has(journal, "collect stickman_point for Player"));
    EXPECT_TRUE(Has(journal, "collect big_stickman_point for Player"));

    player->EndThrow();
    EXPECT_EQ(CameraState(), "BastionWatch");
    EXPECT_TRUE(Has(journal, "warrior walks in"));
    // Two warriors are on their way and none has arrived, so the battle has to hold still until
    // WalkAllIn reports them both.
    EXPECT_FALSE(Has(journal, "AttackStart")) << "aiming waits for the warriors";

    WalkAllIn(*player);
    EXPECT_EQ(playerBastion->warriors.size(), 2u);
    EXPECT_EQ(CameraState(), "Shooting");
    EXPECT_LT(At(journal, "badge plain"), At(journal, "AttackStart"));
    EXPECT_LT(At(journal, "AttackStart"), At(journal, "Player aims"));

    player->shot.Shoot({0.6f, 0.8f}, 0.7f);
    EXPECT_LT(At(journal, "AttackInputApplied"), At(journal, "Player bastion attacks Enemy bastion"));
    // The input is switched off only after the attack has been ordered, because the battle does
    // both from within the shot's own callback.
    EXPECT_LT(At(journal, "Player bastion attacks Enemy bastion"), At(journal, "Player stops aiming"));
    EXPECT_EQ(CameraState(), "FightWatch");
    EXPECT_FLOAT_EQ(playerBastion->lastTerms.Trajectory.Power(), 0.7f);
    EXPECT_FLOAT_EQ(playerBastion->lastTerms.Trajectory.Direction().y, 0.8f);
    EXPECT_EQ(playerBastion->lastTerms.AttackBastion.Get(), enemyBastion.get());
    EXPECT_FALSE(Has(journal, "Enemy throws")) << "the turn waits for the attack";

    playerBastion->FinishAttack();
    EXPECT_LT(At(journal, "AttackDone"), At(journal, "Enemy throws"));
    EXPECT_EQ(battle->CurrentTeamMove(), 1);
    EXPECT_EQ(CameraState(), "WatchLauncher");

    // The enemy's turn, then the player's again.
    Throw(*enemy, {});
    // The enemy threw without hitting a point and has no warriors, so its shot starts no attack
    // and needs no FinishAttack. The turn passes within this call and the index wraps from 1 back
    // to 0.
    enemy->shot.Shoot({-0.5f, 0.5f}, 1.0f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Player throws"), 2);
    EXPECT_EQ(battle->CurrentTeamMove(), 0);
}

TEST_F(BattleTest, AnEmptyThrowGoesStraightToAimingWithoutWatchingTheBastion) {
    platform::LogCapture log;
    battle->Start();
    Throw(*player, {});
    EXPECT_TRUE(Has(journal, "Player aims"));
    EXPECT_EQ(CameraState(), "Shooting");
    EXPECT_FALSE(log.Contains(platform::LogLevel::Log, "Watching bastion of team: "));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Log,
                             "Ball thrown by team: Player. With result: \n Points Collected: 0"));
}

TEST_F(BattleTest, OnlyABombPointMakesTheArrowsExplosive) {
    struct Case {
        std::vector<std::string> points;
        bool explosive;
    };
    const std::vector<Case> cases{
        {{"stickman_point", "bomb_point"}, true},
        {{"stickman_point", "big_stickman_point", "explosive_barrel_point"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        journal.clear();
        NewBattle();
        // The bastion is shared by all cases, so its slots are freed before each battle. Otherwise
        // warriors of the case before would fill them and still take part in the attack.
        playerBastion->warriors.clear();
        battle->Start();
        Throw(*player, c.points);
        WalkAllIn(*player);
        EXPECT_TRUE(Has(journal, c.explosive ? "badge explosive" : "badge plain")) << c.points.size();
        // The badge is checked before this shot and the terms after it: what the player is shown
        // while aiming has to agree with what the bastion is then ordered to do.
        player->shot.Shoot({1, 0}, 0.5f);
        EXPECT_EQ(playerBastion->lastTerms.IsExplosive, c.explosive) << c.points.size();
        battle->Stop();
    }
}

TEST_F(BattleTest, ATeamWithoutWarriorsSkipsItsAttackAndTheNextTeamMovesAtOnce) {
    platform::LogCapture log;
    battle->Start();
    Throw(*player, {});
    // With no warriors the skipped attack, the change of turn and the enemy's throw all happen
    // inside this one call. Control then returns to the shot's callback, which is why disabling
    // the input is the journal's last line.
    player->shot.Shoot({1, 0}, 0.5f);
    EXPECT_FALSE(Has(journal, "Player bastion attacks Enemy bastion"));
    EXPECT_FALSE(Has(journal, "AttackDone"));
    EXPECT_TRUE(Has(journal, "Enemy throws"));
    EXPECT_EQ(journal.back(), "Player stops aiming") << "the input is disabled after the turn passed on";
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Log,
                     "Team: [Player] doesn't have enough (at least 1) Warriors to attack. Current team "
                     "Warriors: 0"));
    // The badge is left as it was shown for the skipped attack.
    EXPECT_GT(At(journal, "badge plain"), At(journal, "badge hidden"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "badge hidden"), 1);
}

TEST_F(BattleTest, TheBattleEndsWhenAtMostOneBastionStands) {
    struct Case {
        const char* name;
        bool playerAlive;
        bool enemyAlive;
        const char* winner;
    };
    // The player attacks in each case. If both bastions are down, the win goes to the player, who
    // is both the attacker and the first team in the list.
    const std::vector<Case> cases{
        {"enemy falls", true, false, "WinnerTeam: Player"},
        {"both fall", false, false, "WinnerTeam: Player"},
        {"player falls", false, true, "WinnerTeam: Enemy"},
        {"both stand", true, true, nullptr},
    };
    for (const Case& c : cases) {
        journal.clear();
        // The bastions outlive the battle of each case, so their state is put back before the next
        // one is made; a bastion left fallen would affect the new battle.
        playerBastion->alive = enemyBastion->alive = true;
        playerBastion->warriors.clear();
        NewBattle();
        battle->Start();
        Throw(*player, {"stickman_point"});
        WalkAllIn(*player);
        player->shot.Shoot({1, 0}, 0.5f);
        // The bastions fall after the shot and before the attack is reported done, because the
        // battle decides about its end at that point. Setting the flags after FinishAttack would
        // let the turn pass first.
        playerBastion->alive = c.playerAlive;
        enemyBastion->alive = c.enemyAlive;
        playerBastion->FinishAttack();
        if (c.winner == nullptr) {
            EXPECT_TRUE(Has(journal, "Enemy throws")) << c.name;
            EXPECT_FALSE(std::any_of(journal.begin(), journal.end(),
                                     [](const std::string& l) { return l.starts_with("WinnerTeam"); }));
        } else {
            // Exactly one line means that the end is raised once and not again for the team whose
            // turn would have followed.
            EXPECT_EQ(std::count(journal.begin(), journal.end(), c.winner), 1) << c.name;
            EXPECT_FALSE(Has(journal, "Enemy throws")) << c.name << ": no move after the end";
            EXPECT_EQ(CameraState(), "BattleDone") << c.name;
        }
        battle->Stop();
    }
}

TEST_F(BattleTest, AMoveStartsOnARefreshedFieldOnceTheThrowsHaveEmptiedIt) {
    platform::LogCapture log;
    Core::Points::PointObject& first = Point("stickman_point");
    Core::Points::PointObject& second = Point("bomb_point");
    auto field = std::make_shared<Core::Points::PointsManager>(
        std::vector<platform::Ref<Core::Points::PointObject>>{&first, &second}, *fxPlayer);
    battle->SetPointsManager(field);
    battle->Start();

    // The player's throw takes one point; neither bastion has warriors, so each aim passes the
    // turn at once.
    first.SetIsActive(false);
    Throw(*player, {});
    player->shot.Shoot({0.6f, 0.8f}, 0.7f);
    ASSERT_EQ(battle->CurrentTeamMove(), 1);
    EXPECT_FALSE(first.IsOnField()) << "a point is left: the field stays as it is";

    // Now 0 of the 2 points are active, so the next move to begin finds the field empty and
    // refreshes it. A turn earlier 1 of 2 was left, which was enough to keep it as it was.
    second.SetIsActive(false);
    Throw(*enemy, {});
    enemy->shot.Shoot({-0.5f, 0.5f}, 1.0f);
    ASSERT_EQ(battle->CurrentTeamMove(), 0);
    EXPECT_TRUE(first.IsOnField());
    EXPECT_TRUE(second.IsOnField());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Log, "Field refreshed: 0 of 2 points were left"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Player throws"), 2);

    // Held weakly: once the level's manager has gone the battle plays on without a field.
    field.reset();
    // The same empty field as before, but with its manager gone the points must stay off when the
    // enemy's move begins.
    first.SetIsActive(false);
    second.SetIsActive(false);
    Throw(*player, {});
    player->shot.Shoot({0.6f, 0.8f}, 0.7f);
    EXPECT_FALSE(first.IsOnField());
}

TEST_F(BattleTest, InitialWarriorsFillFreeStickmanSlotsAndTheSurplusIsDestroyed) {
    // The new bastion and team replace those that the fixture's battle was built on, so that
    // battle must not be run any more; NewBattle puts another in its place before Start.
    playerBastion = std::make_unique<FakeBastion>(journal, "Small", World(), 2);
    player = std::make_unique<FakeTeam>(
        journal, *Loader().LoadData<Core::Teams::TeamPrefab>({"data/teams/player_team.json"}),
        *playerBastion);
    // This team isn't made by MakeTeam, so its ball factory has to be prepared here before the
    // battle asks it for a ball.
    player->TeamData().BallFactory().Initalize(World(), *fxPlayer);
    playerBastion->initialWarriors = 3;
    NewBattle();
    battle->Start();
    // Three warriors are wanted and there are two slots. The first two are placed at x = 0 and x =
    // 1; the third is created, finds no free slot and is destroyed, which also ends the filling.
    ASSERT_EQ(player->warriors.made.size(), 3u) << "the third is made, then no fourth";
    EXPECT_EQ(playerBastion->warriors.size(), 2u);
    EXPECT_FLOAT_EQ(player->warriors.made[1]->placedAt.x, 1.0f) << "put straight onto its slot";
    EXPECT_FLOAT_EQ(player->warriors.made[1]->placedAt.y, 10.0f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "warrior destroyed"), 1);
    EXPECT_EQ(player->warriors.made[2]->WarriorType(), WarriorType::Stickman);
}

TEST_F(BattleTest, AStoppedBattleResetsTheTeamsAndIgnoresLateCallbacks) {
    battle->Start();
    const auto record = player->Launch();
    record->AddPoint(Point("stickman_point"));
    battle->Stop();
    EXPECT_LT(At(journal, "Player reset"), At(journal, "Enemy reset"));

    journal.clear();
    // The record and the team still hold callbacks from the stopped battle. Calling them now is
    // what a ball still in flight would do, and the empty journal shows that none of it reaches a
    // team or display.
    record->AddPoint(Point("stickman_point"));
    player->EndThrow();
    EXPECT_EQ(journal, Journal{}) << "no effect, no feed, no aiming after the stop";

    // A record that outlives its battle can still change without reaching it.
    battle.reset();
    record->AddPoint(Point("bomb_point"));
    EXPECT_EQ(journal, Journal{});
}

TEST_F(BattleTest, PointsCollectedAfterTheThrowEndedPlayNoEffect) {
    battle->Start();
    const auto record = player->Launch();
    player->EndThrow();
    journal.clear();
    // The record stays usable after the throw, but the battle no longer reacts to it, so a late
    // hit is added without an effect.
    record->AddPoint(Point("stickman_point"));
    EXPECT_FALSE(Has(journal, "collect stickman_point for Player"));
}

// The phase follows the move's chain: each change is raised once, where the chain changes
// hands, and is there to be read between frames.
TEST_F(BattleTest, ThePhaseChangesWhereTheMovesChainChangesHands) {
    using Core::BattleSystem::BattlePhase;
    std::vector<std::string> phases;
    battle->PhaseChanged.Subscribe([&](BattlePhase phase) {
        // The phase has to be stored before the event is raised, so that a handler asking the
        // battle gets the same value that it was passed.
        EXPECT_EQ(battle->Phase(), phase);
        phases.push_back(ToString(phase));
    });
    // What the controller's handlers read at each moment of the move.
    std::vector<std::string> seen;
    battle->AttackStart.Subscribe([&](IBastion&, IBastion&) { seen.push_back(ToString(battle->Phase())); });
    battle->AttackDone.Subscribe([&] { seen.push_back(ToString(battle->Phase())); });
    battle->End.Subscribe([&](const BattleEndArguments&) { seen.push_back(ToString(battle->Phase())); });
    EXPECT_EQ(battle->Phase(), BattlePhase::NotStarted);

    battle->Start();
    EXPECT_EQ(battle->Phase(), BattlePhase::Throw);
    const auto record = player->Launch();
    record->AddPoint(Point("stickman_point"));
    EXPECT_EQ(battle->Phase(), BattlePhase::Throw) << "the ball in the air is still the throw";
    player->EndThrow();
    EXPECT_EQ(battle->Phase(), BattlePhase::Feed);
    WalkAllIn(*player);
    EXPECT_EQ(battle->Phase(), BattlePhase::Aim);
    player->shot.Shoot({0.6f, 0.8f}, 0.7f);
    EXPECT_EQ(battle->Phase(), BattlePhase::Volley);
    playerBastion->FinishAttack();
    EXPECT_EQ(battle->Phase(), BattlePhase::Throw);
    EXPECT_EQ(battle->CurrentTeamMove(), 1);
    // One complete move: the volley is followed by a short "between moves" before the other team's
    // throw begins. The first "throw" comes from Start, as NotStarted is the initial value and not
    // a change.
    EXPECT_EQ(phases, (std::vector<std::string>{"throw", "feed", "aim", "volley", "between moves", "throw"}));

    // The enemy has no warriors left: its empty throw goes straight to aiming, its attack is
    // skipped, and the player's bastion falls with the turn.
    phases.clear();
    enemyBastion->warriors.clear();
    Throw(*enemy, {});
    playerBastion->alive = false;
    enemy->shot.Shoot({-0.5f, 0.5f}, 1.0f);
    // The feed phase is raised even when there is nothing to feed. With no warriors there is no
    // volley, and since a bastion has fallen the battle goes from "between moves" to "done"
    // without another throw.
    EXPECT_EQ(phases, (std::vector<std::string>{"feed", "aim", "between moves", "done"}));
    // AttackStart is raised while the phase is still "aim", for the skipped attack as well.
    // AttackDone comes only from the player's real attack, so the enemy's move adds just "aim" and
    // the end's "done".
    EXPECT_EQ(seen, (std::vector<std::string>{"aim", "between moves", "aim", "done"}));

    // The battle is already done here, and stopping it still moves it on to Stopped.
    battle->Stop();
    EXPECT_EQ(battle->Phase(), BattlePhase::Stopped);
}

// A battle stopped while a team aims hands the aiming input back: the player's lives on the
// game screen and would take the next level's presses. Stopped in another phase, nobody aims.
TEST_F(BattleTest, StoppingWhileATeamAimsDisablesItsAimingInput) {
    battle->Start();
    Throw(*player, {});
    ASSERT_TRUE(Has(journal, "Player aims"));
    battle->Stop();
    EXPECT_TRUE(Has(journal, "Player stops aiming"));
    EXPECT_FALSE(Has(journal, "Enemy stops aiming"));

    journal.clear();
    NewBattle();
    battle->Start();
    // Stopped right after the start, so the player is throwing and no aiming input has been
    // enabled.
    battle->Stop();
    battle->Stop();
    EXPECT_FALSE(Has(journal, "Player stops aiming"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Player reset"), 1) << "a second stop does nothing";
}

}  // namespace
