// Restart, skip and reset-progress pressed at every moment of a move, for the player's move and
// the enemy's: whatever the battle was doing, the level the game lands on is played to its end
// by the bot, through the pointer, with nothing logged as an error and nothing of the old
// battle left in the scene.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/bot.h"
#include "core/ball_system/ball.h"
#include "core/bastions/bastion.h"
#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/bastions/warriors/archer/archer_warrior.h"
#include "core/bastions/warriors/archer/arrow.h"
#include "core/bastions/warriors/explosive_barrel/explosive_barrel_warrior.h"
#include "core/bastions/warriors/i_warrior_self_feeder.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/battle_system/battle.h"
#include "core/debugging/debug_screen.h"
#include "core/game.h"
#include "core/game_dependencies.h"
#include "core/game_scene_test.h"
#include "core/level_environment/ball_zones/ball_multiplier_zone.h"
#include "core/level_environment/level.h"
#include "core/level_environment/level_dependencies.h"
#include "core/level_switch/level_switcher.h"
#include "core/saving/level_saver.h"
#include "core/teams/i_team.h"
#include "core/teams/player/player_bastion_shoot_slingshot_input.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "core/ui/screens/ui_screens.h"
#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace {

using Core::BattleSystem::BattlePhase;

enum class Press { Restart, Skip, ResetProgress };
enum class Moment {
    BallInLauncher,
    BallInFlight,
    CopiesInFlight,
    WarriorsWalking,
    AimHeld,
    VolleyInFlight,
    BarrelFuseBurning,
    BetweenMoves,
    EndScreen,
    /// The level is loading after a restart pressed during the player's throw.
    LevelLoading,
};
enum class Mover { Player, Enemy };

struct Case {
    Press press;
    Moment moment;
    Mover mover;
};

std::string Name(Press press) {
    switch (press) {
        case Press::Restart:
            return "Restart";
        case Press::Skip:
            return "Skip";
        case Press::ResetProgress:
            return "ResetProgress";
    }
    return "";
}

std::string Name(Moment moment) {
    const char* names[] = {"BallInLauncher", "BallInFlight",   "CopiesInFlight",    "WarriorsWalking",
                           "AimHeld",        "VolleyInFlight", "BarrelFuseBurning", "BetweenMoves",
                           "EndScreen",      "LevelLoading"};
    return names[static_cast<int>(moment)];
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return Name(info.param.press) + "During" + Name(info.param.moment) + "Of" +
           (info.param.mover == Mover::Player ? "ThePlayer" : "TheEnemy");
}

std::string ShippedLevel(const std::string& name) {
    std::stringstream text;
    text << std::ifstream(std::string(SIEGEBALL_SOURCE_ASSETS) + "/scenes/levels/" + name).rdbuf();
    return text.str();
}

/// Game seconds the moment may take to come (the enemy's first move starts some 15 s in), and
/// the landed level's battle to end (the first level's battles end within 180 s).
constexpr int kMomentFrames = 60 * 240;
constexpr int kBattleFrames = 60 * 600;

/// The game on two copies of the first level (the shortest of the pack: outposts, a field with
/// a multiplier gate), with the bot on the player's side from the start, and the log watched.
class HostileMoments : public game_content::GameSceneTest, public testing::WithParamInterface<Case> {
protected:
    HostileMoments() : GameSceneTest({ShippedLevel("level_01.json"), ShippedLevel("level_01.json")}) {}

    void SetUp() override {
        StartGame();
        if (HasFatalFailure()) return;
        world.CreateObjectIn(world.GameScene(), "Bot")
            .AddComponent<app::sim::Bot>()
            .Initialize(app::sim::Bot::Kind::Aimer, 7);
        ASSERT_TRUE(app.RunUntil([&] { return Battle() != nullptr; }, 600));
    }

    Core::BattleSystem::Battle* Battle() const { return Game().CurrentBattle(); }
    Core::Teams::ITeam& Team(Mover mover) const {
        return mover == Mover::Player ? *Game().CurrentPlayerTeam() : *Game().CurrentEnemyTeam();
    }
    Core::Bastions::Bastion& BastionOf(Mover mover) const {
        return dynamic_cast<Core::Bastions::Bastion&>(Team(mover).Bastion());
    }
    static Mover Other(Mover mover) { return mover == Mover::Player ? Mover::Enemy : Mover::Player; }
    bool Moving(Mover mover) const { return Battle()->CurrentTeamMove() == (mover == Mover::Player ? 0 : 1); }
    bool In(BattlePhase phase, Mover mover) const { return Battle()->Phase() == phase && Moving(mover); }

    template <typename T>
    int Count() const {
        return static_cast<int>(world.FindObjectsOfType<T>().size());
    }
    int ArrowsInFlight() const {
        int count = 0;
        for (const auto* arrow : world.FindObjectsOfType<Core::Bastions::Warriors::Archer::Arrow>())
            count += arrow->IsCollided() ? 0 : 1;
        return count;
    }
    /// The game screen's, active or not.
    const Core::Teams::Player::PlayerBastionShootSlingshotInput* AimingSurface() const {
        return Services()
            .UIScreens.GetScreen<Core::UI::Screens::Game::UIGameScreen>()
            .BastionShootSlingshotInput()
            .Get();
    }

    /// Runs frames until the moment has come, doing what it takes to bring it (a barrel's fuse,
    /// a bastion knocked down); false if it never came.
    bool RunUntilMoment(Moment moment, Mover mover) {
        bool attackDone = false;
        bool barrelLit = false;
        bool knocked = false;
        bool steered = false;
        double throwStarted = -1.0;
        platform::SubscriptionToken token =
            Battle()->AttackDone.Subscribe([&] { attackDone = Moving(mover); });
        const auto reached = [&]() -> bool {
            switch (moment) {
                case Moment::BallInLauncher:
                    if (!In(BattlePhase::Throw, mover)) return false;
                    if (throwStarted < 0.0) throwStarted = world.Time().time;
                    // Half a second in: the camera has come over the slingshot, the ball waits.
                    return Count<Core::BallSystem::Ball>() == 1 &&
                           app::sim::Bot::CameraState(world) == "WatchLauncher" &&
                           world.Time().time - throwStarted >= 0.5;
                case Moment::BallInFlight:
                    return In(BattlePhase::Throw, mover) &&
                           app::sim::Bot::CameraState(world) == "BallWatch" &&
                           Count<Core::BallSystem::Ball>() == 1;
                case Moment::CopiesInFlight:
                    if (!In(BattlePhase::Throw, mover)) return false;
                    if (!steered && app::sim::Bot::CameraState(world) == "BallWatch") {
                        steered = SteerThroughAGate();
                        return false;
                    }
                    return Count<Core::BallSystem::Ball>() >= 2;
                case Moment::WarriorsWalking:
                    return In(BattlePhase::Feed, mover);
                case Moment::AimHeld:
                    return In(BattlePhase::Aim, mover) && AimingSurface() != nullptr &&
                           AimingSurface()->IsHolded();
                case Moment::VolleyInFlight:
                    return In(BattlePhase::Volley, mover) && ArrowsInFlight() > 0;
                case Moment::BarrelFuseBurning:
                    if (!In(BattlePhase::Volley, mover)) return false;
                    if (!barrelLit) {
                        LightABarrelIn(BastionOf(Other(mover)));
                        barrelLit = true;
                        return false;
                    }
                    return AnyFuseBurning();
                case Moment::BetweenMoves:
                    return attackDone && Battle()->Phase() == BattlePhase::Throw && !Game().IsBattleOver();
                case Moment::EndScreen:
                    if (In(BattlePhase::Volley, mover) && !knocked) {
                        KnockDown(BastionOf(Other(mover)));
                        knocked = true;
                    }
                    return Game().IsBattleOver();
                case Moment::LevelLoading:
                    if (!In(BattlePhase::Throw, mover)) return false;
                    Services().DebugScreen.OnRestartSceneButtonClicked();
                    return Services().LevelSwitcher.IsLoading();
            }
            return false;
        };
        const bool came = app.RunUntil(reached, kMomentFrames);
        if (Battle() != nullptr) Battle()->AttackDone.Unsubscribe(token);
        return came;
    }

    /// The ball in flight put into a multiplier gate, which copies it as it leaves.
    bool SteerThroughAGate() {
        auto* gate = world.FindObjectOfType<Core::LevelEnviroment::BallZones::BallMultiplierZone>();
        auto* ball = world.FindObjectOfType<Core::BallSystem::Ball>();
        if (gate == nullptr || ball == nullptr) return false;
        ball->SetPosition(gate->GetObject().Position());
        return true;
    }

    /// A barrel made by the bastion's own team, in a free barrel slot, hit by a blast next to it:
    /// its fuse burns for a moment before it goes off.
    void LightABarrelIn(Core::Bastions::Bastion& bastion) {
        const Mover owner = &bastion == &BastionOf(Mover::Player) ? Mover::Player : Mover::Enemy;
        using Core::Bastions::WarriorType;
        if (!bastion.HasFreeSpawnpoints(WarriorType::ExplosiveBarrel)) return;
        auto& barrel = dynamic_cast<Core::Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior&>(
            Team(owner).WarriorsFactory().Create(WarriorType::ExplosiveBarrel, Services().FXPlayer, bastion));
        barrel.SelfFeeder().ForceFeed(bastion.GetFreeSpawnpoint(WarriorType::ExplosiveBarrel).Position());
        bastion.AddWarrior(barrel);
        barrel.OnExplosion(barrel.Position() + platform::Vec3(-1, 0, 0), 1.0f, 5.0f);
    }
    bool AnyFuseBurning() const {
        for (const auto* barrel :
             world.FindObjectsOfType<Core::Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior>()) {
            if (barrel->IsInExplosion() && !barrel->IsDead()) return true;
        }
        return false;
    }
    /// Every block of the bastion pushed out of its place, as a volley that brings it down does.
    static void KnockDown(Core::Bastions::Bastion& bastion) {
        std::vector<Core::Bastions::BastionBlock*> blocks;
        bastion.GetObject().GetComponentsInChildren(blocks);
        for (Core::Bastions::BastionBlock* block : blocks)
            block->GetObject().SetPosition(block->GetObject().Position() + platform::Vec3(0, -3, 0));
    }

    void PressNow(Press press) {
        Core::Debugging::DebugScreen& debug = Services().DebugScreen;
        switch (press) {
            case Press::Restart:
                debug.OnRestartSceneButtonClicked();
                break;
            case Press::Skip:
                debug.OnSkipLevelButtonClicked();
                break;
            case Press::ResetProgress:
                debug.OnSavingResetButtonClicked();
                break;
        }
    }

    /// Archers in the scene that sit in no slot of either bastion.
    int StrayArchers() const {
        int inSlots = 0;
        for (const Mover mover : {Mover::Player, Mover::Enemy}) {
            for (const auto& warrior : BastionOf(mover).Warriors())
                inSlots +=
                    dynamic_cast<const Core::Bastions::Warriors::Archer::ArcherWarrior*>(warrior) ? 1 : 0;
        }
        int alive = 0;
        for (const auto* archer : world.FindObjectsOfType<Core::Bastions::Warriors::Archer::ArcherWarrior>())
            alive += archer->IsDead() ? 0 : 1;
        return alive - inSlots;
    }
};

TEST_P(HostileMoments, TheLevelLandedOnIsPlayedToItsEndWithNoError) {
    const Case c = GetParam();
    platform::LogCapture log;
    ASSERT_TRUE(RunUntilMoment(c.moment, c.mover)) << "the moment never came";
    const int from = Game().CurrentLevelIndex();
    const Core::BattleSystem::Battle* old = Battle();
    PressNow(c.press);

    const int expected = c.press == Press::Restart ? from : c.press == Press::Skip ? (from + 1) % 2 : 0;
    // A held finger lets go on the loading screen.
    if (c.moment == Moment::AimHeld) app.Step(1);
    ASSERT_TRUE(app.RunUntil(
        [&] { return Battle() != old && Battle() != nullptr && Battle()->Phase() == BattlePhase::Throw; },
        600))
        << "no battle on the level landed on";
    EXPECT_EQ(Game().CurrentLevelIndex(), expected);
    app.Step(2);
    EXPECT_EQ(StrayArchers(), 0) << "a warrior of the old battle is still in the scene";
    EXPECT_EQ(Count<Core::BallSystem::Ball>(), 1) << "a ball of the old battle is still in the scene";
    EXPECT_EQ(Count<Core::Bastions::Warriors::Archer::Arrow>(), 0) << "an arrow of the old battle flies on";
    ASSERT_NE(AimingSurface(), nullptr);
    EXPECT_FALSE(AimingSurface()->GetObject().IsActiveSelf()) << "the aiming input was left on";

    // The bot plays the new level to its end, only through the pointer.
    const double landedAt = world.Time().time;
    // Its first move has begun (the phase is the throw); what it does from here is counted.
    const int attacksBefore = log.Count(platform::LogLevel::Log, " attacking Team: ");
    ASSERT_TRUE(app.RunUntil([&] { return Game().IsBattleOver(); }, kBattleFrames))
        << "stuck in the " << ToString(Battle()->Phase()) << " phase";
    EXPECT_EQ(Battle()->Phase(), BattlePhase::Done);
    // It was played, not found over: at least one whole move, its throw and its volley (a
    // strong first volley can end the first levels at once).
    EXPECT_GE(log.Count(platform::LogLevel::Log, " attacking Team: ") - attacksBefore, 1);
    EXPECT_GT(world.Time().time - landedAt, 10.0);
    for (const platform::LogEntry& entry : log.Entries())
        EXPECT_NE(entry.level, platform::LogLevel::Error) << entry.message;
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Press press : {Press::Restart, Press::Skip, Press::ResetProgress}) {
        for (int m = 0; m <= static_cast<int>(Moment::LevelLoading); ++m) {
            for (const Mover mover : {Mover::Player, Mover::Enemy}) {
                // The enemy aims inside the call that enables its aiming: no frame holds its aim.
                if (mover == Mover::Enemy && static_cast<Moment>(m) == Moment::AimHeld) continue;
                // Loading belongs to no team's move.
                if (mover == Mover::Enemy && static_cast<Moment>(m) == Moment::LevelLoading) continue;
                cases.push_back({press, static_cast<Moment>(m), mover});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryPhaseOfAMove, HostileMoments, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
