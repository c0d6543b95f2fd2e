/*
 * Runs whole throws of both teams in a loaded level, from ThrowBall to the end of the ball. A test
 * creates a team, arms it with a slingshot and throws. BallLaunched comes inside ThrowBall, the
 * started callback when the input lets go, and the ended callback when the thrown ball reaches the
 * respawn zone. The player's release comes from injected pointer events, the enemy's from its own
 * input after a delay. One record travels through all three steps, and a ThrowLog keeps what each
 * of them delivered so that the tests can compare order, identity and counts.
 */
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../ball_system/throw_test_world.h"
#include "core/ball_system/ball.h"
#include "core/bastions/bastion.h"
#include "core/bastions/bastion_factory.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/level_environment/ball_zones/ball_respawn_zone.h"
#include "core/level_environment/level_enemy_settings.h"
#include "core/points/point_object.h"
#include "core/points/points_manager_installer.h"
#include "core/teams/enemy/enemy_bastion_shoot_slingshot_input.h"
#include "core/teams/enemy/enemy_team.h"
#include "core/teams/enemy/enemy_team_launcher_input.h"
#include "core/teams/i_team.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/teams/team_factory.h"
#include "core/teams/team_factory_installer.h"
#include "core/ui/screens/game/launcher_touch_input.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "platform/base/log.h"
#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/event_system.h"

namespace Core::Teams {
namespace {

using BallSystem::IBall;
using platform::PointerEventKind;
using platform::Vec2;
using platform::Vec3;

// The slingshot's place in the level. The expected launch directions and the cup built around the
// ball are worked out from it.
constexpr Vec3 kLauncherSpawn{2.5f, 2.0f, 0.0f};

/// Stands in for a team's warriors factory: a throw never asks it for a warrior; it only
/// counts how often the team prepared it.
class CountingWarriorsFactory : public Bastions::Warriors::IWarriorsFactory {
public:
    void LoadAll() override { ++loads; }
    Bastions::Warriors::IWarrior& Create(Bastions::WarriorType, const FX::FXPlayer&,
                                         Bastions::IBastion&) override {
        // Makes a test fail loudly should a throw ever come to need a warrior.
        throw platform::NotImplementedError("no warriors in a throw");
    }
    int loads = 0;
};

/// What the battle sees of one throw: the callbacks' calls and the record's raises.
struct ThrowLog {
    std::vector<IBall*> launched;
    std::vector<ITeam::ThrowResult> launchedRecords;
    int started = 0;
    int ended = 0;
    // Stays below zero until the ball has been let go, so a throw that never started cannot be
    // taken for one started at time 0.
    double startedAt = -1.0;
    ITeam::ThrowResult startedRecord;
    ITeam::ThrowResult endedRecord;
    IBall* startedBall = nullptr;
    /// The newest entry of the record at each of its raises.
    std::vector<Points::PointObject*> hits;
};

/// A level as the battle sets it up: the shipped game screen driven by injected pointer events
/// through a camera on the slingshot, a shipped field with its points, both teams' bastions,
/// and the team factory built by the shipped installer.
class TeamThrows : public testing::Test {
protected:
    // Builds the level in the order its parts depend on each other: the screen size and camera
    // before pointer positions are computed, the field before the points manager is created over
    // the world, and the bastions and the screen's launcher input before the teams that are given
    // them.
    TeamThrows() {
        platform::World& world = w.World();
        world.Service<platform::Screen>().SetSize(540, 1170);
        screen = w.Loader()
                     .Instantiate({"ui/screens.json"})
                     .GetComponentInChildren<UI::Screens::Game::UIGameScreen>();
        platform::SceneObject& eye = world.CreateObject("Camera");
        eye.SetPosition({2.5f, -6.0f, -26.0f});
        camera = &eye.AddComponent<platform::Camera>();
        screen->Initialize(platform::Ref<platform::Camera>(camera));
        w.Loader().Instantiate({"templates/fields/funnel_field.json"});
        points = Points::PointsManagerInstaller{}.Create(world, fx);
        Bastions::BastionFactory bastions(fx);
        playerBastion =
            &bastions.CreatePlayerBastion(*w.Loader()
                                               .Instantiate({"templates/bastions/outpost_player.json"})
                                               .GetComponent<Bastions::Bastion>());
        enemyBastion =
            &bastions.CreateEnemyBastion(*w.Loader()
                                              .Instantiate({"templates/bastions/outpost_enemy.json"})
                                              .GetComponent<Bastions::Bastion>());
        installer = *w.Loader().LoadData<TeamFactoryInstaller>({"data/teams/team_factory_installer.json"});
        // The installer gets the screen's launcher input for the player and a maker of warriors
        // factories. The maker ignores the asset it is asked for and keeps each factory it hands
        // out, so a test can read the load counts later.
        factory = std::make_unique<TeamFactory>(installer.Create(
            world, platform::Ref<BallSystem::Launch::ILauncherInput>(&screen->LauncherInput()), {}, fx,
            [this](const platform::AssetRef&) {
                auto made = std::make_shared<CountingWarriorsFactory>();
                warriorFactories.push_back(made);
                return made;
            }));
    }

    /// The team with its slingshot, as the battle gives it at its start.
    void Arm(ITeam& team) { team.SetLauncher(w.launchers->Create(kLauncherSpawn, team.LauncherInput())); }

    /// A throw of a new ball from the team's factory, logged into `log`.
    IBall& Throw(ITeam& team, ThrowLog& log) {
        // Subscribed before ThrowBall, because the event is raised inside that call. The callbacks
        // keep a reference to `log`, which therefore has to live as long as the throw can still
        // report.
        team.BallLaunched().Subscribe([&log](IBall& ball, const ITeam::ThrowResult& record) {
            log.launched.push_back(&ball);
            log.launchedRecords.push_back(record);
            // The record must still be empty at this moment; listening to it from here on means
            // that no hit is missed.
            EXPECT_EQ(record->CollectedPointsCount(), 0);
            record->PointsCollectedUpdated.Subscribe([&log](TeamBallThrowResult& raised, int) {
                // The newest entry is the point just hit, as long as raises come from added
                // points. Feeding also raises the event without adding an entry, and would log the
                // last point again.
                log.hits.push_back(raised.CollectedPoints().back().Get());
            });
        });
        IBall& ball = team.BallFactory().Create();
        team.ThrowBall(
            ball,
            [this, &log](IBall& thrown, const ITeam::ThrowResult& record) {
                ++log.started;
                log.startedAt = w.World().Time().time;
                log.startedBall = &thrown;
                log.startedRecord = record;
            },
            [&log](const ITeam::ThrowResult& record) {
                ++log.ended;
                log.endedRecord = record;
            });
        return ball;
    }

    Vec2 OnScreen(Vec3 point) const {
        const Vec3 s = camera->WorldToScreenPoint(point);
        return {s.x, s.y};
    }
    // Takes a place in the level and submits it in screen pixels, so the tests can speak of where
    // the finger is relative to the slingshot.
    void Pointer(PointerEventKind kind, Vec3 worldPoint) {
        w.World().Service<platform::EventSystem>().Submit({kind, 0, OnScreen(worldPoint)});
    }
    /// Every entry of the record is the point the record announced at that place. (A refresh
    /// point may bring struck points back, so whether they still stand says nothing.)
    static void ExpectRecordedInOrder(const ThrowLog& log) {
        // A fatal failure leaves this helper but not the calling test. The size check keeps the
        // loop from reading past the end of `hits`.
        ASSERT_NE(log.endedRecord, nullptr);
        const auto& collected = log.endedRecord->CollectedPoints();
        ASSERT_EQ(collected.size(), log.hits.size());
        for (std::size_t i = 0; i < collected.size(); ++i)
            EXPECT_EQ(collected[i].Get(), log.hits[i]) << "entry " << i;
    }

    // Declared first, since `fx` is made from it and the objects behind the pointers below live in
    // its world.
    BallSystem::Testing::ThrowTestWorld w;
    FX::FXPlayer fx = w.fx.CreateFXPlayer();
    UI::Screens::Game::UIGameScreen* screen = nullptr;
    platform::Camera* camera = nullptr;
    std::shared_ptr<Points::PointsManager> points;
    Bastions::IBastion* playerBastion = nullptr;
    Bastions::IBastion* enemyBastion = nullptr;
    TeamFactoryInstaller installer;
    // Shared with the teams, so the counts can still be read here after a team has been reset.
    std::vector<std::shared_ptr<CountingWarriorsFactory>> warriorFactories;
    std::unique_ptr<TeamFactory> factory;
};

TEST_F(TeamThrows, ThePlayersFingerThrowsTheBallAndTheThrowRecordsItsPointsUntilTheRespawnZone) {
    std::shared_ptr<ITeam> team = factory->CreatePlayerTeam(*playerBastion);
    Arm(*team);
    ThrowLog log;
    IBall& ball = Throw(*team, log);
    ASSERT_EQ(log.launched.size(), 1u) << "BallLaunched comes before the player touches anything";
    EXPECT_EQ(log.launched[0], &ball);
    EXPECT_EQ(log.started, 0);
    // The cast relies on the player's team being given the screen's own touch input, which the
    // factory test below checks by address.
    auto& input = static_cast<UI::Screens::Game::LauncherTouchInput&>(team->LauncherInput());
    EXPECT_TRUE(input.IsEnabled());
    // Half a second at 60 frames a second, to show that no timer lets the ball go for the player
    // as it does for the enemy.
    w.app.Step(30);
    EXPECT_EQ(log.started, 0) << "the ball waits for the finger";

    // The finger goes down on the slingshot, wanders, and lets go below and left of it.
    Pointer(PointerEventKind::Down, kLauncherSpawn);
    // The places on the way must leave no trace: the direction checked below depends on the last
    // one alone.
    for (Vec3 at : {Vec3{4.0f, -2.0f, 0.0f}, Vec3{0.0f, -3.0f, 0.0f}, Vec3{1.5f, -4.0f, 0.0f}})
        Pointer(PointerEventKind::Move, at);
    EXPECT_EQ(log.started, 0);
    Pointer(PointerEventKind::Up, {1.5f, -4.0f, 0.0f});
    ASSERT_EQ(log.started, 1);
    EXPECT_EQ(log.startedBall, &ball);
    EXPECT_EQ(log.startedRecord, log.launchedRecords[0]) << "one record from BallLaunched to started";
    const Vec3 v = ball.Velocity();
    const float speed = v.Magnitude();
    // The release at (1.5, -4) minus the slingshot at (2.5, 2) is (-1, -6), about 6.08 long, so
    // the direction is about (-0.164, -0.986).
    const Vec2 aim = Vec2{-1.0f, -6.0f} / Vec2{-1.0f, -6.0f}.Magnitude();
    EXPECT_NEAR(v.x / speed, aim.x, 1e-3f) << "toward the finger";
    EXPECT_NEAR(v.y / speed, aim.y, 1e-3f);

    // The frame limit is thirty seconds of play, enough for a ball that bounces for long, and
    // turns a throw that hangs into a failure instead of an endless loop.
    ASSERT_TRUE(w.app.RunUntil([&] { return log.ended > 0; }, 60 * 30));
    EXPECT_EQ(log.ended, 1);
    EXPECT_EQ(log.endedRecord, log.startedRecord);
    EXPECT_EQ(log.endedRecord->Team.Get(), team.get());
    EXPECT_GT(log.endedRecord->CollectedPointsCount(), 0) << "a throw into the field collects";
    ExpectRecordedInOrder(log);
    // The callback comes during a frame; the ball is looked for after one more, when its removal
    // has to be complete.
    w.app.Step();
    EXPECT_EQ(w.World().FindObjectOfType<BallSystem::Ball>(), nullptr) << "the ball is gone after the throw";
    // Two more seconds show that neither callback fires a second time.
    w.app.Step(120);
    EXPECT_EQ(log.started, 1);
    EXPECT_EQ(log.ended, 1);
}

TEST_F(TeamThrows, ACopyReachingTheBottomFirstDoesNotEndTheThrowAndTheRestGoWithTheThrownBall) {
    std::shared_ptr<ITeam> team = factory->CreatePlayerTeam(*playerBastion);
    Arm(*team);
    ThrowLog log;
    IBall& ball = Throw(*team, log);
    Pointer(PointerEventKind::Down, kLauncherSpawn);
    Pointer(PointerEventKind::Move, {2.0f, -2.0f, 0.0f});
    Pointer(PointerEventKind::Move, {2.5f, -4.0f, 0.0f});
    Pointer(PointerEventKind::Up, {2.5f, -4.0f, 0.0f});
    ASSERT_EQ(log.started, 1);
    // The zone's place is taken from the loaded field, so the copy below starts over it wherever
    // the field puts it.
    const Vec3 bottom =
        w.World().FindObjectOfType<LevelEnviroment::BallZones::BallRespawnZone>()->GetObject().Position();
    IBall& early = ball.Dublicate();
    // Placed 1.5 above the zone and sent down at 5, so it arrives well ahead of the thrown ball.
    early.SetPosition(bottom + Vec3{0.0f, 1.5f, 0.0f});
    early.SetVelocity({0.0f, -5.0f, 0.0f});
    IBall& flying = ball.Dublicate();
    flying.ToggleFreeze(true);  // held up high: still in play when the thrown ball arrives
    flying.SetPosition({2.5f, 10.0f, 0.0f});
    // These references read as null once their ball is destroyed. The plain `early` and `flying`
    // would dangle then and must not be used after the waits below.
    const platform::Ref<BallSystem::Ball> earlyRef(&static_cast<BallSystem::Ball&>(early));
    const platform::Ref<BallSystem::Ball> flyingRef(&static_cast<BallSystem::Ball&>(flying));
    ASSERT_TRUE(w.app.RunUntil([&] { return earlyRef.Get() == nullptr; }, 60 * 3));
    EXPECT_EQ(log.ended, 0) << "a copy in the respawn zone does not end the throw";
    ASSERT_TRUE(w.app.RunUntil([&] { return log.ended > 0; }, 60 * 30));
    w.app.Step();
    EXPECT_EQ(flyingRef.Get(), nullptr) << "the copy still in play went with the thrown ball";
    EXPECT_EQ(w.World().FindObjectOfType<BallSystem::Ball>(), nullptr);
}

TEST_F(TeamThrows, ABallCaughtInACupStillEndsItsThrowThroughTheLevelsZone) {
    // A cup right under the slingshot that the ball cannot leave.
    for (const auto& [at, size] : {std::pair{Vec3{2.5f, -1.5f, 0.0f}, Vec3{4.0f, 1.0f, 4.0f}},
                                   std::pair{Vec3{0.0f, 1.0f, 0.0f}, Vec3{1.0f, 6.0f, 4.0f}},
                                   std::pair{Vec3{5.0f, 1.0f, 0.0f}, Vec3{1.0f, 6.0f, 4.0f}}}) {
        platform::SceneObject& wall = w.World().CreateObject("Cup");
        wall.SetPosition(at);
        wall.AddComponent<platform::BoxCollider>().SetSize(size);
    }
    int levelHeard = 0;
    // Listens at the zone as the level would. It must hear the ball once although the ball cannot
    // get there, which shows that a resting ball is ended through the zone's own event.
    w.World().FindObjectOfType<LevelEnviroment::BallZones::BallRespawnZone>()->BallEntered.Subscribe(
        [&](IBall&, LevelEnviroment::BallZones::BallRespawnZone&) { ++levelHeard; });
    std::shared_ptr<ITeam> team = factory->CreateEnemyTeam(*enemyBastion);
    Arm(*team);
    ThrowLog log;
    // Has to exist before the throw to catch the warning that is counted below.
    platform::LogCapture warnings;
    Throw(*team, log);
    ASSERT_TRUE(w.app.RunUntil([&] { return log.ended > 0; }, 60 * 20)) << "the throw never ended";
    // One warning, not one for each frame in which the ball lies still.
    EXPECT_EQ(warnings.Count(platform::LogLevel::Warning, "came to rest"), 1);
    EXPECT_EQ(levelHeard, 1);
    EXPECT_EQ(log.endedRecord, log.startedRecord);
}

TEST_F(TeamThrows, TheEnemyThrowsThroughItsOwnInputAfterItsDelayAndRecordsItsPoints) {
    std::shared_ptr<ITeam> team = factory->CreateEnemyTeam(*enemyBastion);
    Arm(*team);
    const double delay = installer.EnemyTeamSettings().ThrowBallDelay();
    // Read just before the throw; world time stands still until the next step, so this is also the
    // time at which the delay starts.
    const double thrownAt = w.World().Time().time;
    ThrowLog log;
    IBall& ball = Throw(*team, log);
    EXPECT_EQ(log.launched.size(), 1u);
    EXPECT_EQ(log.started, 0) << "never inside ThrowBall";
    EXPECT_NEAR(ball.Position().x, kLauncherSpawn.x, 1e-5f) << "waiting in the slingshot";
    ASSERT_TRUE(w.app.RunUntil([&] { return log.started > 0; }, 60 * 5));
    // The start may fall on a frame after the delay has run out but not before it: at least the
    // delay, less rounding, and less than two frames of 1/60 more.
    EXPECT_GE(log.startedAt - thrownAt, delay - 1e-6);
    EXPECT_LT(log.startedAt - thrownAt, delay + 2.0 / 60.0);
    EXPECT_EQ(log.startedRecord, log.launchedRecords[0]);
    const Vec3 v = ball.Velocity();
    EXPECT_LT(v.y, 0.0f) << "down into the field";
    ASSERT_TRUE(w.app.RunUntil([&] { return log.ended > 0; }, 60 * 30));
    EXPECT_EQ(log.endedRecord, log.startedRecord);
    EXPECT_EQ(log.endedRecord->Team.Get(), team.get());
    ExpectRecordedInOrder(log);
}

TEST_F(TeamThrows, ResettingTheEnemyDuringItsDelayCallsNeitherCallbackAndClearsItsObjects) {
    std::shared_ptr<ITeam> team = factory->CreateEnemyTeam(*enemyBastion);
    Arm(*team);
    ThrowLog log;
    Throw(*team, log);
    // Ten frames, a sixth of a second, so the reset falls into the wait before the enemy lets go.
    w.app.Step(10);
    team->ResetSelf();
    w.app.Step();
    // The search returns one bastion, so it is told apart by its object's name, which differs
    // between the two teams' templates.
    EXPECT_EQ(w.World().FindObjectOfType<Bastions::Bastion>()->GetObject().Name(),
              static_cast<Bastions::Bastion*>(playerBastion)->GetObject().Name())
        << "only the player's bastion is left";
    EXPECT_EQ(w.World().FindObjectOfType<BallSystem::Launch::SlingshotSystem::Slingshot>(), nullptr);
    EXPECT_EQ(w.World().FindObjectOfType<BallSystem::Ball>(), nullptr);
    EXPECT_EQ(w.World().FindObjectOfType<Enemy::EnemyTeam>(), nullptr);
    // Five seconds, the same span in which the delay test expects its throw to start, so a wait
    // that had survived the reset would show up here.
    w.app.Step(60 * 5);
    EXPECT_EQ(log.started, 0);
    EXPECT_EQ(log.ended, 0);
}

TEST_F(TeamThrows, WithNoDelayTheEnemyStillLaunchesInALaterFrame) {
    Enemy::EnemyTeamSettings instant;
    instant.SetThrowBallDelay(0.0f);
    // Built by hand instead of through the installer, with the prefabs of the fixture's factory,
    // because the installer brings its own delay. The player's launcher input stays empty, as just
    // an enemy team is created.
    TeamFactory quick(w.World(), std::make_shared<TeamPrefab>(factory->PlayerTeamPrefab()), {}, {},
                      std::make_shared<TeamPrefab>(factory->EnemyTeamPrefab()), instant, fx);
    std::shared_ptr<ITeam> team = quick.CreateEnemyTeam(*enemyBastion);
    Arm(*team);
    ThrowLog log;
    Throw(*team, log);
    // Even a delay of zero must not call back inside ThrowBall; the caller can rely on the call
    // having returned before the throw starts.
    EXPECT_EQ(log.started, 0);
    w.app.Step();
    EXPECT_EQ(log.started, 1);
}

// A level's enemy settings replace the game's where the level authors them; the rest stay the
// game's. The spread reaches the enemy's aiming, the delay its throws.
TEST_F(TeamThrows, ALevelsEnemySettingsReplaceTheGamesOnlyWhereAuthored) {
    const Enemy::EnemyTeamSettings& game = factory->EnemyTeamSettings();
    struct Case {
        float delay;  // below zero: not authored
        float bias;
    };
    // Just the spread authored, just the delay, then both as zero. The last case matters because
    // zero is a real setting that must replace the game's value, while a field left unset must
    // not.
    for (const Case& c : {Case{-1.0f, 0.25f}, Case{0.3f, -1.0f}, Case{0.0f, 0.0f}}) {
        LevelEnviroment::LevelEnemySettings level;
        if (c.delay >= 0.0f) level.SetThrowBallDelay(c.delay);
        if (c.bias >= 0.0f) level.SetRandomBias(c.bias);
        // The level's settings are laid over the game's before the team is built, so the team and
        // its aiming get one merged set.
        std::shared_ptr<ITeam> team = factory->CreateEnemyTeam(*enemyBastion, level.Over(game));
        auto& enemy = dynamic_cast<Enemy::EnemyTeam&>(*team);
        auto& aiming =
            dynamic_cast<Enemy::EnemyBastionShootSlingshotInput&>(team->BastionShootSlingshotInput());
        // The delay is read from the team and the spread from its aiming input, the two places
        // where the values are used.
        EXPECT_FLOAT_EQ(enemy.Settings().ThrowBallDelay(), c.delay >= 0.0f ? c.delay : game.ThrowBallDelay());
        EXPECT_FLOAT_EQ(aiming.RandomBias(), c.bias >= 0.0f ? c.bias : game.RandomBias());
    }
}

TEST_F(TeamThrows, ResettingAfterAThrowLeavesTheGoneBallAloneAndRemovesBastionAndSlingshot) {
    std::shared_ptr<ITeam> team = factory->CreateEnemyTeam(*enemyBastion);
    Arm(*team);
    ThrowLog log;
    Throw(*team, log);
    // The ball has ended its throw and is gone by the time of the reset, which must cope with a
    // ball it no longer has.
    ASSERT_TRUE(w.app.RunUntil([&] { return log.ended > 0; }, 60 * 30));
    w.app.Step();
    team->ResetSelf();
    w.app.Step();
    EXPECT_EQ(w.World().FindObjectOfType<BallSystem::Launch::SlingshotSystem::Slingshot>(), nullptr);
    // The one left is the player's, which belongs to no team in this test.
    EXPECT_EQ(w.World().FindObjectsOfType<Bastions::Bastion>().size(), 1u);
    EXPECT_EQ(log.ended, 1);
}

TEST_F(TeamThrows, TheFactoryPreparesEachTeamFromItsAuthoredData) {
    std::shared_ptr<ITeam> enemy = factory->CreateEnemyTeam(*enemyBastion);
    std::shared_ptr<ITeam> player = factory->CreatePlayerTeam(*playerBastion);
    EXPECT_EQ(player->TeamData().DisplayName(), "Player");
    EXPECT_EQ(enemy->TeamData().DisplayName(), "Enemy");
    // Compared by address: the team uses the ball factory of its prefab's data rather than a copy,
    // and that is why a second team can share it below.
    EXPECT_EQ(&player->BallFactory(), &factory->PlayerTeamPrefab().TeamData().BallFactory());
    EXPECT_EQ(&player->Bastion(), playerBastion);
    EXPECT_EQ(&player->LauncherInput(), &screen->LauncherInput());
    EXPECT_EQ(player->Launcher(), nullptr) << "no slingshot before the battle starts";
    auto* enemyInput = dynamic_cast<Enemy::EnemyTeamLauncherInput*>(&enemy->LauncherInput());
    ASSERT_NE(enemyInput, nullptr);
    // The width comes from the authored data. The launcher input draws its places from half of it,
    // so 10 gives throws from 0 to 4.95.
    EXPECT_EQ(enemyInput->FieldWidth(), 10.0f);
    for (const auto& made : warriorFactories)
        EXPECT_EQ(made->loads, 1) << "each team prepares its warriors once";
    // A second battle over the same team data: the same ball factory, still ready.
    enemy->ResetSelf();
    std::shared_ptr<ITeam> again = factory->CreatePlayerTeam(*playerBastion);
    EXPECT_EQ(&again->BallFactory(), &player->BallFactory());
    // Creating a ball shows that the shared factory still works after an earlier team was reset;
    // the ball is removed at once, so none is left in the world.
    EXPECT_NO_THROW(again->BallFactory().Create().DestroySelf());
    // The name that data has when nothing was authored, which shows that "Player" and "Enemy"
    // above were really loaded.
    EXPECT_EQ(TeamData().DisplayName(), "Team");
}

}  // namespace
}  // namespace Core::Teams
