/*
 * Runs a shipped level and checks that ball hits, arrow blasts and warrior losses reach the game's
 * own haptics and counters. Set-up starts the game, waits for the level and its battle, and clears
 * the recorded vibrations so that tests count only their own. The tests then take balls and
 * warriors from the teams' factories, put them into play directly and step the app until the
 * effect shows. Hits are told from other vibrations by their exact strength, frequency and length.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/ball_system/ball.h"
#include "core/ball_system/i_ball.h"
#include "core/ball_system/i_ball_factory.h"
#include "core/bastions/attack_terms.h"
#include "core/bastions/attack_trajectory.h"
#include "core/bastions/bastion.h"
#include "core/bastions/warriors/archer/archer_warrior.h"
#include "core/bastions/warriors/archer/arrow.h"
#include "core/bastions/warriors/explosive_barrel/explosive_barrel_warrior.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/fx/fx_player.h"
#include "core/game.h"
#include "core/game_dependencies.h"
#include "core/game_environment.h"
#include "core/game_installer.h"
#include "core/level_switch/level_switcher.h"
#include "core/points/point_object.h"
#include "core/teams/bastion_shoot_slingshot_result.h"
#include "core/teams/enemy/enemy_bastion_shoot_slingshot_input.h"
#include "core/teams/i_team.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/ui/screens/game/bastion_warriors/bastion_warriors_display.h"
#include "core/ui/screens/game/bastion_warriors/bastion_warriors_display_item.h"
#include "game_scene_test.h"
#include "platform/content/content_loader.h"
#include "platform/haptics/recording_haptics_player.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/headless_app.h"

namespace {

using Core::Bastions::Bastion;

/// A shipped level scene's text.
std::string ShippedLevel(const std::string& name) {
    // Reads the file whole. One that cannot be opened gives an empty string and no error here.
    std::stringstream text;
    text << std::ifstream(std::string(SIEGEBALL_SOURCE_ASSETS) + "/scenes/levels/" + name).rdbuf();
    return text.str();
}

/// The real game scene on a shipped level with a fortress on each side, its first battle
/// started, and the device's haptics recorded. Everything else (the game's installers, its
/// teams, their ball and warriors factories, the battle's displays) is what the game builds.
class GameOnLevel : public game_content::GameSceneTest {
protected:
    GameOnLevel() : GameSceneTest({ShippedLevel("level_07.json")}) {}

    void SetUp() override {
        StartGame();
        // A failed ASSERT inside StartGame returns only from there, so without this check the
        // set-up would go on to use services that may not exist.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app.RunUntil([&] { return !Services().LevelSwitcher.IsLoading(); }, 300));
        app.Step(2);
        ASSERT_NE(Game().CurrentBattle(), nullptr);
        // Drops whatever the start of the battle played, so that the tests count from zero.
        haptics.Clear();
    }

    /// The player's and the enemy's bastion of the level.
    void Bastions(Bastion*& player, Bastion*& enemy) const {
        // The side decides the owner: a bastion at negative x is the player's, any other the
        // enemy's. Both pointers must be null on entry, or the checks below could not tell a
        // missing bastion.
        for (Bastion* bastion : world.FindObjectsOfType<Bastion>())
            (bastion->GetObject().Position().x < 0.0f ? player : enemy) = bastion;
        ASSERT_NE(player, nullptr);
        ASSERT_NE(enemy, nullptr);
    }

    /// The vibrations played so far that are the short hit buzz (0.05, 0.5, 0.02 s).
    int HitBuzzes() const {
        int count = 0;
        for (const platform::ConstantVibration& play : haptics.Plays()) {
            // Exact float comparison works as long as the values reach the recorder unchanged; a
            // vibration that differs in any of the three is not counted.
            count += (play.amplitude == 0.05f && play.frequency == 0.5f && play.duration == 0.02f) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(GameOnLevel, ABallOfTheGamesTeamBuzzesWhenItStrikesAPoint) {
    // A plain point (the special ones throw the ball or blow up); found again after each wait,
    // since a field may refresh its points meanwhile.
    const auto plainPoint = [this]() -> Core::Points::PointObject* {
        Core::Points::PointObject* found = nullptr;
        for (Core::Points::PointObject* p : world.FindObjectsOfType<Core::Points::PointObject>()) {
            // The exact type name leaves out the special points, which the search by base type
            // also returns. If there are several plain ones, the last found is used.
            if (p->TypeName() == "PointObject") found = p;
        }
        return found;
    };
    Core::Points::PointObject* target = plainPoint();
    ASSERT_NE(target, nullptr);
    const platform::Vec3 point = target->GetObject().Position();
    Core::BallSystem::IBall& ball = Game().CurrentPlayerTeam()->BallFactory().Create();
    // A Ref and not a plain pointer, because the ball may be destroyed during the wait; Get then
    // gives null and the clean-up below is skipped.
    const platform::Ref<Core::BallSystem::Ball> thrown(dynamic_cast<Core::BallSystem::Ball*>(&ball));
    auto record = std::make_shared<Core::Teams::TeamBallThrowResult>(platform::Ref<Core::Teams::ITeam>());

    // Not attacking: the point is struck, but nothing is collected and nothing buzzes.
    ball.SetPosition(point + platform::Vec3(0, 1.2f, 0));
    app.Step(60);
    EXPECT_EQ(HitBuzzes(), 0);
    EXPECT_EQ(record->CollectedPointsCount(), 0);

    // The ball may have left the field and gone by now.
    if (Core::BallSystem::Ball* left = thrown.Get()) left->DestroySelf();
    app.Step(1);
    target = plainPoint();
    ASSERT_NE(target, nullptr);
    // The first ball may already have struck this point, so it is made ready to be struck again.
    target->Refresh();
    Core::BallSystem::IBall& attacking = Game().CurrentPlayerTeam()->BallFactory().Create();
    // The attack starts before the ball is placed over the point, so even the earliest hit goes to
    // the record.
    attacking.OnAttackStart(record);
    attacking.SetPosition(target->GetObject().Position() + platform::Vec3(0, 1.2f, 0));
    ASSERT_TRUE(app.RunUntil([&] { return record->CollectedPointsCount() > 0; }, 120))
        << "the ball fell on it";
    // Compared with the record and not with 1, since the ball may strike more than one point in
    // the step that ends the wait.
    EXPECT_EQ(HitBuzzes(), record->CollectedPointsCount()) << "one buzz a point, through the game's haptics";
}

TEST_F(GameOnLevel, AnExplosiveArrowOfTheGamesWarriorsBuzzesWhenItBlowsUp) {
    Bastion* player = nullptr;
    Bastion* enemy = nullptr;
    ASSERT_NO_FATAL_FAILURE(Bastions(player, enemy));
    // An archer made by the enemy team's warriors factory, as the feeder makes it, in its slot.
    auto& archer = dynamic_cast<Core::Bastions::Warriors::Archer::ArcherWarrior&>(
        Game().CurrentEnemyTeam()->WarriorsFactory().Create(Core::Bastions::WarriorType::Stickman,
                                                            installer->Dependencies()->FXPlayer, *enemy));
    enemy->AddWarrior(archer);
    Core::Teams::Enemy::EnemyBastionShootSlingshotInput aim(3);
    std::optional<Core::Teams::BastionShootSlingshotResult> shot;
    aim.Enable([&](const Core::Teams::BastionShootSlingshotResult& r) { shot = r; }, *enemy, *player);
    // Checked without a step, so the aiming has to deliver its result while Enable is still
    // running.
    ASSERT_TRUE(shot.has_value());

    // The same shot is fired twice and only the explosive flag differs. The plain arrow is the
    // control: it must land without a buzz, so the single buzz of the second can only come from
    // the blast.
    for (bool explosive : {false, true}) {
        SCOPED_TRACE(explosive ? "explosive arrow" : "plain arrow");
        haptics.Clear();
        const Core::Bastions::AttackTerms terms(
            Core::Bastions::AttackTrajectory(shot->Direction(), shot->Power()), player, explosive);
        archer.Attack(terms, nullptr, nullptr);
        // The arrow is looked up again on each check, because it may not exist yet when Attack
        // returns.
        ASSERT_TRUE(app.RunUntil(
            [&] { return archer.LastArrow() != nullptr && archer.LastArrow()->IsCollided(); }, 600));
        EXPECT_EQ(HitBuzzes(), explosive ? 1 : 0);
        // Anything that still vibrates during these steps is dropped by the Clear at the start of
        // the next round.
        app.Step(240);
    }
}

TEST_F(GameOnLevel, TheWarriorCountersFollowTheirBastionsAsWarriorsComeAndDie) {
    using Core::Bastions::WarriorType;
    using Core::UI::Screens::Game::BastionWarriors::BastionWarriorsDisplay;
    using Core::UI::Screens::Game::BastionWarriors::BastionWarriorsDisplayItem;
    Bastion* player = nullptr;
    Bastion* enemy = nullptr;
    ASSERT_NO_FATAL_FAILURE(Bastions(player, enemy));
    auto* display = world.FindObjectOfType<BastionWarriorsDisplay>();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->AliveItems().size(), 2u) << "one counter a team";
    // Finds a counter by the bastion it belongs to, not by its place in the list, and passes over
    // empty references.
    auto counterOf = [&](const Bastion* bastion) -> BastionWarriorsDisplayItem* {
        for (const auto& item : display->AliveItems()) {
            if (item && item->Bastion() == bastion) return item.Get();
        }
        return nullptr;
    };
    BastionWarriorsDisplayItem* playerCounter = counterOf(player);
    BastionWarriorsDisplayItem* enemyCounter = counterOf(enemy);
    ASSERT_NE(playerCounter, nullptr);
    ASSERT_NE(enemyCounter, nullptr);
    // Later counts are relative to these, so the test does not depend on how many warriors the
    // level hands out.
    const std::size_t playerStart = player->Warriors().size();
    const std::size_t enemyStart = enemy->Warriors().size();
    EXPECT_GT(enemyStart, 0u) << "the battle handed out the first warriors";
    // Checks the bastions and the displayed texts together. It is called right after a warrior is
    // added or killed, with no step between, so the counters must follow at once. The player's
    // numbers are checked as well, to show that the enemy's changes do not reach them.
    auto expectCounts = [&](std::size_t playerCount, std::size_t enemyCount) {
        EXPECT_EQ(player->Warriors().size(), playerCount);
        EXPECT_EQ(enemy->Warriors().size(), enemyCount);
        EXPECT_EQ(playerCounter->CountText(), std::to_string(playerCount));
        EXPECT_EQ(enemyCounter->CountText(), std::to_string(enemyCount));
    };
    expectCounts(playerStart, enemyStart);

    // Warriors come: an archer and a barrel from the enemy team's factory, into their slots.
    Core::FX::FXPlayer& fx = installer->Dependencies()->FXPlayer;
    Core::Bastions::Warriors::IWarriorsFactory& factory = Game().CurrentEnemyTeam()->WarriorsFactory();
    auto& archer = dynamic_cast<Core::Bastions::Warriors::Archer::ArcherWarrior&>(
        factory.Create(WarriorType::Stickman, fx, *enemy));
    enemy->AddWarrior(archer);
    expectCounts(playerStart, enemyStart + 1);
    auto& barrel = dynamic_cast<Core::Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior&>(
        factory.Create(WarriorType::ExplosiveBarrel, fx, *enemy));
    enemy->AddWarrior(barrel);
    expectCounts(playerStart, enemyStart + 2);

    // And die: the archer in a blast, then the barrel going off 0.2 s after one reaches it.
    archer.OnExplosion(archer.Position() + platform::Vec3(-1, 0, 0), 5.0f, 5.0f);
    EXPECT_TRUE(archer.IsDead());
    expectCounts(playerStart, enemyStart + 1);
    // Taken before the blast, since the barrel may be destroyed while the test waits. An empty
    // reference then counts as dead and is not followed.
    platform::Ref<Core::Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior> barrelRef(&barrel);
    barrel.OnExplosion(barrel.Position() + platform::Vec3(-1, 0, 0), 1.0f, 5.0f);
    // The blast has reached the barrel but its delay is still running, so it must still be
    // counted.
    expectCounts(playerStart, enemyStart + 1);
    ASSERT_TRUE(app.RunUntil([&] { return !barrelRef || barrelRef->IsDead(); }, 120));
    app.Step(1);
    expectCounts(playerStart, enemyStart);
}

}  // namespace
