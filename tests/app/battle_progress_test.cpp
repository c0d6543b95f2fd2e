#include "app/battle_progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/sim/bot.h"
#include "core/bastions/i_bastion.h"
#include "core/bastions/warriors/i_warrior.h"
#include "core/battle_system/battle.h"
#include "core/battle_system/battle_end_arguments.h"
#include "core/game.h"
#include "core/teams/i_team.h"
#include "platform/base/log.h"
#include "platform/scene/world.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/temp_dir.h"
#include "platform/time/headless_app.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find("s  ") + 3));
    return lines;
}

std::string Percent(float health) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", health * 100.0f);
    return text;
}

// The first level of the shipped game with the aimer bot on the player's side, told as the
// headless `play` tells it.
class BattleProgressTest : public testing::Test {
protected:
    BattleProgressTest() : store(folder.Path()), analytics(folder.Path() / "analytics.jsonl", false) {
        world.SetRethrowExceptions(true);
        session.emplace(world, SIEGEBALL_SOURCE_ASSETS, store, analytics, nullptr, 0);
        world.CreateObjectIn(world.GameScene(), "Bot")
            .AddComponent<app::sim::Bot>()
            .Initialize(app::sim::Bot::Kind::Aimer, 3);
    }

    /// Runs frames, the progress looking after each, until `done` or `seconds` of game time.
    template <typename Done>
    bool RunUntil(Done done, double seconds) {
        const double until = world.Time().time + seconds;
        while (world.Time().time < until) {
            app.Step(1);
            progress.Update();
            if (done()) return true;
        }
        return false;
    }

    Core::Game& Game() { return *session->Game(); }

    testsupport::TempDir folder;
    platform::KeyValueStore store;
    platform::AnalyticsClient analytics;
    platform::HeadlessApp app{3};
    platform::World& world = app.GetWorld();
    std::optional<app::GameSession> session;
    std::ostringstream out;
    app::BattleProgress progress{world, out};
};

TEST_F(BattleProgressTest, TellsEachTurnsThrowPointsVolleyAndHealthThenTheEnd) {
    platform::LogCapture log;
    // The player's whole first move, and the enemy's throw that follows it.
    ASSERT_TRUE(RunUntil([&] { return progress.Turns() >= 2; }, 120.0)) << out.str();
    std::vector<std::string> lines = Lines(out.str());
    ASSERT_GE(lines.size(), 5u) << out.str();
    EXPECT_EQ(lines[0], "level 1: Player against Enemy (Player 100%, Enemy 100%)");
    EXPECT_EQ(lines[1], "turn 1: Player throws");
    // The count is the one the battle logs when the ball is in.
    const std::string thrown = "Ball thrown by team: Player. With result: \n Points Collected: ";
    int points = -1;
    for (const platform::LogEntry& entry : log.Entries())
        if (entry.message.rfind(thrown, 0) == 0) points = std::stoi(entry.message.substr(thrown.size()));
    ASSERT_GE(points, 0);
    const std::string collected = "turn 1: Player collected " + std::to_string(points) + " point";
    EXPECT_EQ(lines[2].rfind(collected, 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find(" in its bastion"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], "turn 1: Player shoots");
    Core::Teams::ITeam& player = *Game().CurrentPlayerTeam();
    Core::Teams::ITeam& enemy = *Game().CurrentEnemyTeam();
    EXPECT_EQ(lines[4], "turn 1: the volley is over: Player " + Percent(player.Bastion().Health()) +
                            ", Enemy " + Percent(enemy.Bastion().Health()));
    EXPECT_EQ(lines[5], "turn 2: Enemy throws");
    EXPECT_FALSE(progress.Ended());

    // The battle decides for the enemy: the end is told once, with the screen it leaves up.
    Game().CurrentBattle()->End.Raise(Core::BattleSystem::BattleEndArguments(enemy));
    progress.Update();
    EXPECT_TRUE(progress.Ended());
    EXPECT_EQ(progress.Result(), "Enemy wins");
    lines = Lines(out.str());
    EXPECT_EQ(lines.back().rfind("the end after 2 turns: Enemy wins (Player ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find("the fail screen is up"), std::string::npos) << lines.back();
}

TEST_F(BattleProgressTest, PointsAreToldByKindAndATurnWithNobodyToShootPasses) {
    ASSERT_TRUE(RunUntil([&] { return Lines(out.str()).size() >= 3; }, 60.0)) << out.str();
    // "7 points (5 stickmen, 1 big stickman, 1 barrel)": the kinds add up to the count.
    const std::string collected = Lines(out.str())[2];
    const int count = std::stoi(collected.substr(collected.find("collected ") + 10));
    int sum = 0;
    if (const std::size_t open = collected.find('('); open != std::string::npos) {
        std::istringstream kinds(collected.substr(open + 1));
        for (int n = 0; kinds >> n;) {
            sum += n;
            kinds.ignore(64, ',');
        }
    }
    ASSERT_GT(count, 0) << collected;
    EXPECT_EQ(sum, count) << collected;

    // While the player aims, every warrior of its bastion goes: the shot finds nobody to fire.
    for (Core::Bastions::Warriors::IWarrior* warrior : Game().CurrentPlayerTeam()->Bastion().Warriors())
        warrior->DestroySelf();
    ASSERT_TRUE(RunUntil([&] { return progress.Turns() >= 2; }, 60.0)) << out.str();
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 5u) << out.str();
    EXPECT_EQ(lines[3], "turn 1: Player has no warrior to shoot; the turn passes");
    EXPECT_EQ(lines[4], "turn 2: Enemy throws");
}

}  // namespace
