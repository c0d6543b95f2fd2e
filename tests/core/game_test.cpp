#include "core/game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ball_system/launch/i_launcher.h"
#include "core/bastions/bastion.h"
#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_part.h"
#include "core/bastions/i_bastion.h"
#include "core/battle_system/battle.h"
#include "core/battle_system/battle_end_arguments.h"
#include "core/debugging/debug_screen.h"
#include "core/game_dependencies.h"
#include "core/game_environment.h"
#include "core/game_installer.h"
#include "core/level_switch/level_switcher.h"
#include "core/teams/i_team.h"
#include "core/ui/screens/fail/ui_fail_screen.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "core/ui/screens/loading/ui_loading_screen.h"
#include "core/ui/screens/ui_screens.h"
#include "core/ui/screens/win/ui_win_screen.h"
#include "game_scene_test.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/haptics/recording_haptics_player.h"
#include "platform/scene/world.h"
#include "platform/services/analytics_client.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/headless_app.h"
#include "platform/ui/text.h"

namespace {

using game_content::SmallLevel;

using Core::BattleSystem::BattleEndArguments;

/// The real game scene over two small levels, with the saved progress and the analytics in a
/// scratch folder of the content copy.
class GameFlowTest : public game_content::GameSceneTest {
protected:
    GameFlowTest()
        : GameSceneTest({SmallLevel("First", "funnel_field"), SmallLevel("Second", "zigzag_field")}) {}

    template <typename Screen>
    bool Shown() const {
        return Services().UIScreens.GetScreen<Screen>().GetObject().IsActiveSelf();
    }

    /// Runs frames until the level asked for is in and its battle has started.
    void WaitForLevel() {
        ASSERT_TRUE(app.RunUntil([this] { return !Services().LevelSwitcher.IsLoading(); }, 120));
        app.Step(2);
        ASSERT_NE(Game().CurrentBattle(), nullptr);
    }

    /// Ends the current battle the way the battle does, with `winner` as the winning side.
    void EndBattle(const std::shared_ptr<Core::Teams::ITeam>& winner) {
        Game().CurrentBattle()->End.Raise(BattleEndArguments(*winner));
    }

    std::shared_ptr<Core::Teams::ITeam> EnemyTeam() const { return Game().CurrentEnemyTeam(); }

    /// The player's slingshot of the current battle, held weakly: the team takes it away when
    /// the battle is stopped.
    platform::Ref<Core::BallSystem::Launch::ILauncher> PlayerLauncher() const {
        return platform::Ref<Core::BallSystem::Launch::ILauncher>(Game().CurrentPlayerTeam()->Launcher());
    }

    /// The analytics lines written so far, as "progression start level_001" or
    /// "design level_start {...fields}".
    std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> lines;
        std::ifstream file(content.Root() / "analytics.jsonl");
        for (std::string line; std::getline(file, line);) {
            const nlohmann::json event = nlohmann::json::parse(line);
            const std::string kind = event["kind"];
            if (kind == "progression") {
                lines.push_back("progression " + event["status"].get<std::string>() + " " +
                                event["name"].get<std::string>());
            } else if (kind == "design") {
                nlohmann::json fields = event["fields"];
                if (fields.contains("time_spent")) fields["time_spent"] = "t";
                lines.push_back("design " + event["id"].get<std::string>() + " " + fields.dump());
            }
        }
        return lines;
    }
};

TEST_F(GameFlowTest, WinningGoesOnToTheNextLevelAndSavesItLosingRestartsWithoutSaving) {
    platform::LogCapture log;
    StartGame();
    // Nothing saved: the first level, with the loading screen up until it is in.
    EXPECT_EQ(Game().CurrentLevelIndex(), 0);
    EXPECT_TRUE(Shown<Core::UI::Screens::Loading::UILoadingScreen>());
    EXPECT_EQ(world.Time().targetFrameRate, 60);
    WaitForLevel();
    EXPECT_TRUE(Shown<Core::UI::Screens::Game::UIGameScreen>());
    EXPECT_FALSE(store.HasKey("levelindex"));
    // The player's team moves first.
    Core::BattleSystem::Battle* first = Game().CurrentBattle();
    EXPECT_EQ(first->CurrentTeamMove(), 0);
    const auto firstLauncher = PlayerLauncher();
    ASSERT_NE(firstLauncher.Get(), nullptr);

    EndBattle(Game().CurrentPlayerTeam());
    EXPECT_TRUE(Shown<Core::UI::Screens::Win::UIWinScreen>());
    ASSERT_EQ(haptics.Plays().size(), 1u);
    EXPECT_FLOAT_EQ(haptics.Plays()[0].amplitude, 0.1f);
    EXPECT_FALSE(store.HasKey("levelindex"));  // winning alone saves nothing

    Services().UIScreens.GetScreen<Core::UI::Screens::Win::UIWinScreen>().OnRestartButtonPressed();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Log, "Next level Pressed"));
    EXPECT_EQ(store.GetInt("levelindex", -1), 1);
    EXPECT_TRUE(Shown<Core::UI::Screens::Loading::UILoadingScreen>());
    app.Step(1);
    EXPECT_EQ(firstLauncher.Get(), nullptr) << "the old battle is stopped and its teams reset";
    WaitForLevel();
    EXPECT_EQ(Game().CurrentLevelIndex(), 1);
    EXPECT_NE(Game().CurrentBattle(), first);

    // A loss: the fail screen; restart reloads the same level and saves nothing.
    EndBattle(EnemyTeam());
    EXPECT_TRUE(Shown<Core::UI::Screens::Fail::UIFailScreen>());
    EXPECT_FLOAT_EQ(haptics.Plays().back().amplitude, 0.2f);
    Services().UIScreens.GetScreen<Core::UI::Screens::Fail::UIFailScreen>().OnRestartButtonPressed();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Log, "Restart Pressed"));
    WaitForLevel();
    EXPECT_EQ(Game().CurrentLevelIndex(), 1);
    EXPECT_EQ(store.GetInt("levelindex", -1), 1);

    EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{
                                    "progression start level_001",
                                    R"(design level_start {"level_start":1})",
                                    "progression complete level_001",
                                    R"(design level_complete {"level":1,"time_spent":"t"})",
                                    "progression start level_002",
                                    R"(design level_start {"level_start":2})",
                                    "progression fail level_002",
                                    R"(design fail {"level":2,"reason":"out_of_health","time_spent":"t"})",
                                    R"(design restart {"level":2})",
                                    "progression start level_002",
                                    R"(design level_start {"level_start":2})",
                                }));
}

TEST_F(GameFlowTest, TheGameScreenNamesTheLevelAndAWinKeepsTheBestStarsForIt) {
    StartGame();
    WaitForLevel();
    auto& gameScreen = Services().UIScreens.GetScreen<Core::UI::Screens::Game::UIGameScreen>();
    auto& win = Services().UIScreens.GetScreen<Core::UI::Screens::Win::UIWinScreen>();
    EXPECT_EQ(gameScreen.LevelText(), "Level 1");
    // Won untouched: three stars, shown and kept.
    EndBattle(Game().CurrentPlayerTeam());
    EXPECT_EQ(win.ShownStars(), 3);
    EXPECT_EQ(win.LevelText(), "Level 1");
    EXPECT_EQ(store.GetInt("levelstars0", -1), 3);
    win.OnRestartButtonPressed();
    WaitForLevel();
    EXPECT_EQ(gameScreen.LevelText(), "Level 2");

    // Won on the second level with half the player's bastion knocked down.
    Core::Bastions::IBastion& bastion = Game().CurrentPlayerTeam()->Bastion();
    auto* built = dynamic_cast<Core::Bastions::Bastion*>(&bastion);
    ASSERT_NE(built, nullptr);
    for (const auto& block : built->Parts().front()->Blocks()) block->GetObject().SetPosition({0, -100, 0});
    ASSERT_TRUE(app.RunUntil([&] { return bastion.Health() < 0.85f; }, 600));
    const int stars = win.StarsFor(bastion.Health());
    EXPECT_LT(stars, 3);
    EndBattle(Game().CurrentPlayerTeam());
    EXPECT_EQ(win.ShownStars(), stars);
    EXPECT_EQ(win.LevelText(), "Level 2");
    EXPECT_EQ(store.GetInt("levelstars1", -1), stars);
    EXPECT_EQ(store.GetInt("levelstars0", -1), 3) << "another level's stars are left alone";
}

TEST_F(GameFlowTest, AfterTheLastLevelComesTheFirstAndTheDebugButtonsActAtAnyTime) {
    store.SetInt("levelindex", 1);
    StartGame();
    WaitForLevel();
    EXPECT_EQ(Game().CurrentLevelIndex(), 1);
    Core::BattleSystem::Battle* battle = Game().CurrentBattle();
    const std::shared_ptr<Core::Teams::ITeam> player = Game().CurrentPlayerTeam();
    // Skip on the last level wraps to the first and saves it; the old battle is stopped and a
    // late end of it no longer reaches the controller.
    Services().DebugScreen.OnSkipLevelButtonClicked();
    EXPECT_EQ(store.GetInt("levelindex", -1), 0);
    battle->End.Raise(BattleEndArguments(*player));
    EXPECT_FALSE(Shown<Core::UI::Screens::Win::UIWinScreen>());
    WaitForLevel();
    EXPECT_EQ(Game().CurrentLevelIndex(), 0);

    // Reset forgets the saved level and reloads the first one.
    store.SetInt("levelindex", 1);
    Services().DebugScreen.OnSavingResetButtonClicked();
    EXPECT_FALSE(store.HasKey("levelindex"));
    WaitForLevel();
    EXPECT_EQ(Game().CurrentLevelIndex(), 0);

    // Restart from the overlay in the middle of a battle.
    battle = Game().CurrentBattle();
    const auto launcher = PlayerLauncher();
    Services().DebugScreen.OnRestartSceneButtonClicked();
    app.Step(1);
    EXPECT_EQ(launcher.Get(), nullptr) << "restart stops the battle in the middle";
    WaitForLevel();
    EXPECT_EQ(Game().CurrentLevelIndex(), 0);
    EXPECT_NE(Game().CurrentBattle(), battle);
}

// The path a menu takes to another level: it stops the battle where it stands, saves nothing,
// and refuses a level the list does not have without leaving the one being played.
TEST_F(GameFlowTest, ChangeLevelStopsTheBattleLoadsTheLevelAndRefusesOneThatIsNotThere) {
    StartGame();
    WaitForLevel();
    Core::BattleSystem::Battle* first = Game().CurrentBattle();
    // The overlay shows the battle's phase.
    const platform::Text* label = Services().DebugScreen.DebugText().Get();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->GetText().find("throw"), std::string::npos) << label->GetText();

    platform::LogCapture log;
    for (const int nowhere : {-1, 2, 1000}) {
        Game().ChangeLevel(nowhere);
        EXPECT_TRUE(
            log.Contains(platform::LogLevel::Warning, "There is no level " + std::to_string(nowhere)));
    }
    EXPECT_EQ(Game().CurrentBattle(), first);
    EXPECT_EQ(first->Phase(), Core::BattleSystem::BattlePhase::Throw) << "the battle goes on";
    EXPECT_TRUE(Shown<Core::UI::Screens::Game::UIGameScreen>());

    Game().ChangeLevel(1);
    EXPECT_EQ(first->Phase(), Core::BattleSystem::BattlePhase::Stopped);
    EXPECT_TRUE(Shown<Core::UI::Screens::Loading::UILoadingScreen>());
    EXPECT_EQ(label->GetText().find("throw"), std::string::npos) << "no battle, no phase";
    WaitForLevel();
    EXPECT_EQ(Game().CurrentLevelIndex(), 1);
    EXPECT_FALSE(store.HasKey("levelindex"));
}

TEST_F(GameFlowTest, ASavedIndexOutsideTheListStartsTheFirstLevel) {
    store.SetInt("levelindex", 7);
    platform::LogCapture log;
    StartGame();
    EXPECT_EQ(Game().CurrentLevelIndex(), 0);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "outside the level list"));
    WaitForLevel();
}

TEST_F(GameFlowTest, DestroyingTheGameSceneStopsTheGameOnce) {
    StartGame();
    WaitForLevel();
    const auto launcher = PlayerLauncher();
    ASSERT_NE(launcher.Get(), nullptr);
    world.Destroy(installer->GetObject());
    app.Step(1);
    // The controller stopped the battle, whose teams took their slingshots away with them.
    EXPECT_EQ(world.FindObjectOfType<Core::GameInstaller>(), nullptr);
    EXPECT_EQ(launcher.Get(), nullptr);
}

}  // namespace
