/*
 * Drives the game scene with simulated keys, taps and drags, and checks what the pause, level map
 * and settings screens do to game time, saved progress, settings and a throw in progress. A test
 * that needs saved progress puts it in the store first, then starts the game, waits for the level
 * and only then sends input. The key and tap helpers step the app after queueing their input, so a
 * test can check the result as soon as they return. The settings tests put a scratch config folder
 * underneath the same fixture, because the game holds a pointer to settings that live there.
 */
#include "core/game_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../platform/storage/temp_dir.h"
#include "core/ball_system/i_ball.h"
#include "core/ball_system/launch/i_launcher.h"
#include "core/debugging/debug_screen.h"
#include "core/level_switch/level_switcher.h"
#include "core/settings/game_settings.h"
#include "core/teams/i_team.h"
#include "core/ui/screens/game/launcher_touch_input.h"
#include "core/ui/screens/game/points_score_display.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "core/ui/screens/levels/level_map_button.h"
#include "core/ui/screens/levels/ui_levels_screen.h"
#include "core/ui/screens/pause/ui_pause_screen.h"
#include "core/ui/screens/settings/ui_settings_screen.h"
#include "core/ui/screens/ui_screens.h"
#include "game_scene_test.h"
#include "platform/camera/screen.h"
#include "platform/input/input.h"
#include "platform/storage/settings_file.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"

namespace {

using game_content::SmallLevel;

using Core::UI::Screens::Levels::LevelMapButton;
using Core::UI::Screens::Levels::UILevelsScreen;
using Core::UI::Screens::Pause::UIPauseScreen;
using Core::UI::Screens::Settings::UISettingsScreen;

/// The real game scene over four small levels, played only through keys and pointer taps.
class GameMenusTest : public game_content::GameSceneTest {
protected:
    GameMenusTest()
        : GameSceneTest({SmallLevel("One"), SmallLevel("Two"), SmallLevel("Three"), SmallLevel("Four")}) {}

    // Waits for the switcher to finish, then takes two more steps before the battle is looked up.
    // A failed ASSERT here returns from this helper only; a caller that must stop too wraps the
    // call in ASSERT_NO_FATAL_FAILURE.
    void WaitForLevel() {
        ASSERT_TRUE(app.RunUntil([this] { return !Services().LevelSwitcher.IsLoading(); }, 120));
        app.Step(2);
        ASSERT_NE(Game().CurrentBattle(), nullptr);
    }

    // Holds the key for one step and releases it for another, so that pressing the same key again
    // counts as a new press and not as one long hold.
    void Press(platform::Key key) {
        world.Service<platform::Input>().SetKey(key, true);
        app.Step(1);
        world.Service<platform::Input>().SetKey(key, false);
        app.Step(1);
    }

    /// Taps the middle of the active element whose object has this name; false when none shows.
    bool Tap(const std::string& name) {
        // The tap goes to a place on the screen, not to the element, so it tests what really
        // receives input there. True means only that an element of that name was found; whether
        // the tap did anything is for the test to check. With several elements of one name, the
        // first found is tapped.
        for (platform::UIElement* element : world.FindObjectsOfType<platform::UIElement>()) {
            if (element->GetObject().Name() != name) continue;
            world.Service<platform::Input>().PushTap(element->ScreenRect().Center());
            app.Step(2);
            return true;
        }
        // Callers assert on this, so a button that is not showing stops the test at the tap and
        // not at some later check.
        return false;
    }

    // Reads the screen object's own active flag, so it says nothing about an inactive parent.
    template <typename Screen>
    bool Shown() const {
        return Services().UIScreens.GetScreen<Screen>().GetObject().IsActiveSelf();
    }

    // Needs the game scene to be loaded, since the found object is dereferenced at once.
    Core::GameMenus& Menus() const { return *world.FindObjectOfType<Core::GameMenus>(); }

    Core::UI::Screens::Game::UIGameScreen& GameScreen() const {
        return Services().UIScreens.GetScreen<Core::UI::Screens::Game::UIGameScreen>();
    }
    // The cast is to a reference: if the screen carries another kind of input, it throws
    // std::bad_cast and the test fails there.
    Core::UI::Screens::Game::LauncherTouchInput& LauncherInput() const {
        return dynamic_cast<Core::UI::Screens::Game::LauncherTouchInput&>(GameScreen().LauncherInput());
    }

    /// Starts the game and runs until the player's first throw can be dragged.
    void StartAndWaitForTheThrow() {
        StartGame();
        WaitForLevel();
        // The end of loading is not enough for a throw: the launcher input is enabled on its own,
        // so it gets a wait of its own.
        ASSERT_TRUE(app.RunUntil([&] { return LauncherInput().IsEnabled(); }, 300));
    }
};

TEST_F(GameMenusTest, EscapeOrLosingFocusPausesTheGameAndNothingMovesUntilItResumes) {
    StartGame();
    WaitForLevel();
    Press(platform::Key::Escape);
    ASSERT_TRUE(Menus().IsPaused());
    EXPECT_TRUE(Shown<UIPauseScreen>());
    EXPECT_TRUE(Shown<Core::UI::Screens::Game::UIGameScreen>()) << "the overlay goes over the game";
    const double time = world.Time().time;
    app.Step(120);
    // Compared exactly, not within a tolerance: a single unpaused step among the 120 would already
    // change the time.
    EXPECT_EQ(world.Time().time, time);

    // Escape again is the way back, as RESUME is.
    Press(platform::Key::Escape);
    EXPECT_FALSE(Menus().IsPaused());
    EXPECT_FALSE(Shown<UIPauseScreen>());
    app.Step(6);
    EXPECT_GT(world.Time().time, time);

    // The focus change is checked without a step between, so the pause has to happen inside the
    // call and not on the next update.
    world.Service<platform::Input>().SetFocused(false);
    EXPECT_TRUE(Menus().IsPaused());
    world.Service<platform::Input>().SetFocused(true);
    app.Step(2);
    EXPECT_TRUE(Menus().IsPaused()) << "coming back to the window leaves the choice to the player";
    ASSERT_TRUE(Tap("ResumeButton"));
    EXPECT_FALSE(Menus().IsPaused());
}

TEST_F(GameMenusTest, RestartGoesThroughTheRestartPathAndAPauseWaitsForTheLoad) {
    // Level indices start at zero, so 2 is the third of the four levels. It has to be stored
    // before the game starts and reads it.
    store.SetInt("levelindex", 2);
    StartGame();
    WaitForLevel();
    // Kept only to be compared with the battle after the restart; it must not be dereferenced once
    // the level is reloaded.
    Core::BattleSystem::Battle* first = Game().CurrentBattle();
    Press(platform::Key::Escape);
    ASSERT_TRUE(Menus().IsPaused());
    // The tap is sent by hand because Tap takes two steps. Here a single step follows, so that the
    // switcher can be seen while it is still loading.
    for (platform::UIElement* element : world.FindObjectsOfType<platform::UIElement>()) {
        if (element->GetObject().Name() == "RestartButton")
            world.Service<platform::Input>().PushTap(element->ScreenRect().Center());
    }
    app.Step(1);
    EXPECT_FALSE(Menus().IsPaused());
    EXPECT_FALSE(world.Time().paused);
    // The loading screen is not paused: the level arrives whatever the game time does.
    ASSERT_TRUE(Services().LevelSwitcher.IsLoading());
    // A pause asked for during the load is refused, not put off: the game is still unpaused
    // straight after the call.
    Menus().Pause();
    EXPECT_FALSE(Menus().IsPaused());
    WaitForLevel();
    EXPECT_NE(Game().CurrentBattle(), first);
    EXPECT_EQ(Game().CurrentLevelIndex(), 2);
    EXPECT_EQ(store.GetInt("levelindex"), 2);
    EXPECT_FALSE(store.HasKey("furthestlevelindex")) << "a restart saves nothing";
}

TEST_F(GameMenusTest, TheLevelMapLocksWhatIsNotReachedAndAnEarlierLevelKeepsTheProgress) {
    // A store from before the furthest level had its own key, and a best score for level 1.
    store.SetInt("levelindex", 1);
    // Two stars for index 0, the first level. Its button should then show two filled stars and one
    // dot, while index 1, unlocked but without a score, shows nothing.
    store.SetInt(Core::GameMenus::StarsKey(0), 2);
    StartGame();
    WaitForLevel();
    Press(platform::Key::Escape);
    ASSERT_TRUE(Tap("LevelsButton"));
    ASSERT_TRUE(Shown<UILevelsScreen>());
    EXPECT_FALSE(Shown<UIPauseScreen>());
    const std::vector<LevelMapButton*> buttons = Services().UIScreens.GetScreen<UILevelsScreen>().Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    std::vector<bool> unlocked;
    for (const LevelMapButton* button : buttons) unlocked.push_back(button->Unlocked());
    // With no furthest level stored, the saved index 1 stands in for it: indices 0 and 1 are open,
    // 2 and 3 are locked.
    EXPECT_EQ(unlocked, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(buttons[0]->StarsText(), "\u2605\u2605\u2022");
    EXPECT_EQ(buttons[1]->StarsText(), "");
    EXPECT_EQ(buttons[2]->StarsText(), "locked");

    // A locked level does not answer; Escape goes back to the pause overlay, and again to the map.
    world.Service<platform::Input>().PushTap(
        buttons[3]->GetObject().GetComponent<platform::UIElement>()->ScreenRect().Center());
    // The tap lands on the locked button itself; after three steps the map must still be up, which
    // shows that no level was chosen.
    app.Step(3);
    EXPECT_TRUE(Shown<UILevelsScreen>());
    Press(platform::Key::Escape);
    EXPECT_TRUE(Shown<UIPauseScreen>());
    ASSERT_TRUE(Tap("LevelsButton"));

    // Level 1 again: the saved level goes down, the furthest does not.
    const std::vector<LevelMapButton*> again = Services().UIScreens.GetScreen<UILevelsScreen>().Buttons();
    world.Service<platform::Input>().PushTap(
        again[0]->GetObject().GetComponent<platform::UIElement>()->ScreenRect().Center());
    app.Step(2);
    // Choosing a level also ends the pause, before the new level has finished loading.
    EXPECT_FALSE(Menus().IsPaused());
    WaitForLevel();
    EXPECT_EQ(Game().CurrentLevelIndex(), 0);
    EXPECT_EQ(store.GetInt("levelindex"), 0);
    // The key was absent from the store at the start. Going back to index 0 must leave the
    // furthest level at 1, written under its own key.
    EXPECT_EQ(store.GetInt("furthestlevelindex"), 1);
    EXPECT_EQ(Game().Progress().FurthestLevelIndex(), 1);

    // Winning on there goes on to level 2, which was reached: nothing changes. Winning on
    // level 2 reaches level 3.
    auto win = [this] {
        // Ends the battle by raising its event with the player's team as the winner, so no throw
        // has to be played out. The step comes before the tap because the next level button has to
        // be showing to be found.
        Game().CurrentBattle()->End.Raise(
            Core::BattleSystem::BattleEndArguments(*Game().CurrentPlayerTeam()));
        app.Step(1);
        ASSERT_TRUE(Tap("NextLevelButton"));
        WaitForLevel();
    };
    // From index 0 to 1: the furthest level is already 1 and stays there. The second win goes from
    // 1 to 2 and raises it to 2.
    win();
    EXPECT_EQ(Game().CurrentLevelIndex(), 1);
    EXPECT_EQ(store.GetInt("furthestlevelindex"), 1);
    win();
    EXPECT_EQ(Game().CurrentLevelIndex(), 2);
    EXPECT_EQ(store.GetInt("furthestlevelindex"), 2);
    Press(platform::Key::Escape);
    ASSERT_TRUE(Tap("LevelsButton"));
    unlocked.clear();
    for (const LevelMapButton* button : Services().UIScreens.GetScreen<UILevelsScreen>().Buttons())
        unlocked.push_back(button->Unlocked());
    // With the furthest level now 2, indices 0 to 2 are open and only the fourth level stays
    // locked.
    EXPECT_EQ(unlocked, (std::vector<bool>{true, true, true, false}));
}

/// A scratch config folder and the settings read from it, made before the game's world and
/// gone after it, as `play` has them.
struct ConfigFolder {
    explicit ConfigFolder(const std::string& initial = {}) : file(Prepared(dir, initial)), settings(&file) {}

    // Writes the file only when there is text for it, so the default is a folder without a
    // settings file. The temporary stream closes at the end of its statement, which puts the text
    // on disk before the settings file object is made from the returned path.
    static std::filesystem::path Prepared(const testsupport::TempDir& dir, const std::string& initial) {
        if (!initial.empty()) std::ofstream(dir.Path() / "settings.json") << initial;
        return dir.Path();
    }

    // The order of these three members matters. They are built from top to bottom, the file from
    // the folder's path and the settings from a pointer to the file, and are destroyed in reverse,
    // so neither is left pointing at something gone.
    testsupport::TempDir dir;
    platform::SettingsFile file;
    Core::Settings::GameSettings settings;
};

// The config folder is the first base, so it is built before the game fixture and destroyed after
// it. Swapping the bases would leave the environment with a pointer to dead settings while the
// world is torn down.
class GameSettingsTest : private ConfigFolder, public GameMenusTest {
protected:
    explicit GameSettingsTest(const std::string& initial = {}) : ConfigFolder(initial) {
        // Set in the constructor, before a test calls StartGame, so that the game finds the
        // settings while it starts.
        world.Service<Core::GameEnvironment>().Settings = &settings;
    }

    using ConfigFolder::dir;
    using ConfigFolder::file;
    using ConfigFolder::settings;
};

TEST_F(GameSettingsTest, SettingsChangedOnTheScreenTakeEffectAtOnceAndHoldAfterARestart) {
    StartGame();
    WaitForLevel();
    const auto& debugScreen = Services().DebugScreen;
    ASSERT_FALSE(debugScreen.GetObject().Children().empty());
    EXPECT_FALSE(debugScreen.GetObject().Children().front()->IsActiveSelf()) << "the debug bar starts hidden";
    Press(platform::Key::Escape);
    ASSERT_TRUE(Tap("SettingsButton"));
    ASSERT_TRUE(Shown<UISettingsScreen>());

    ASSERT_TRUE(Tap("DebugBarButton"));
    EXPECT_TRUE(settings.DebugBar());
    EXPECT_TRUE(debugScreen.GetObject().Children().front()->IsActiveSelf());
    // One tap turns vibration off, so a fresh folder has it on; the debug bar starts off and its
    // tap turns it on.
    ASSERT_TRUE(Tap("VibrationButton"));
    EXPECT_FALSE(settings.Vibration());
    // The sound slider pressed a quarter of the way along.
    for (platform::Slider* slider : world.FindObjectsOfType<platform::Slider>()) {
        if (slider->GetObject().Name() != "SoundSlider") continue;
        const platform::Rect rect = slider->GetObject().GetComponent<platform::UIElement>()->ScreenRect();
        // On a slider that begins at x 100 and is 200 wide, this presses x 150. The volume should
        // then be 25, give or take 2.
        world.Service<platform::Input>().PushTap({rect.x + rect.width * 0.25f, rect.y + rect.height * 0.5f});
        app.Step(2);
    }
    EXPECT_NEAR(settings.SoundVolume(), 25, 2);

    // Back to the game: with vibration off, the win plays none.
    Press(platform::Key::Escape);
    EXPECT_TRUE(Shown<UIPauseScreen>());
    Press(platform::Key::Escape);
    EXPECT_FALSE(Menus().IsPaused());
    // Compared with a count taken just before the win, since earlier play may have recorded
    // vibrations of its own.
    const std::size_t before = haptics.Plays().size();
    Game().CurrentBattle()->End.Raise(Core::BattleSystem::BattleEndArguments(*Game().CurrentPlayerTeam()));
    EXPECT_EQ(haptics.Plays().size(), before);

    // The game started again reads them back from the file.
    std::ifstream written(file.FilePath());
    const nlohmann::json document = nlohmann::json::parse(written);
    EXPECT_EQ(document.at("debug_bar"), true);
    EXPECT_EQ(document.at("vibration"), false);
    // A second file object on the same folder shares no memory with the first, so what it returns
    // can only come from the disk.
    platform::SettingsFile reopened(dir.Path());
    Core::Settings::GameSettings again(&reopened);
    EXPECT_TRUE(again.DebugBar());
    EXPECT_FALSE(again.Vibration());
    EXPECT_EQ(again.SoundVolume(), settings.SoundVolume());
}

}  // namespace

class GameSettingsFromAFileTest : public GameSettingsTest {
protected:
    // Both switches are the opposite of what a fresh folder gives, so a file that was ignored
    // would show. The last key is one the game does not know.
    GameSettingsFromAFileTest()
        : GameSettingsTest(
              R"({"debug_bar": true, "vibration": false, "sound_volume": 30, "from_a_newer_game": [1, 2]})") {
    }
};

TEST_F(GameSettingsFromAFileTest, SettingsInTheFileAreInForceFromTheStart) {
    StartGame();
    WaitForLevel();
    EXPECT_TRUE(Services().DebugScreen.GetObject().Children().front()->IsActiveSelf());
    Game().CurrentBattle()->End.Raise(Core::BattleSystem::BattleEndArguments(*Game().CurrentPlayerTeam()));
    // No count is taken beforehand here: nothing may have vibrated since the game began, the win
    // included.
    EXPECT_TRUE(haptics.Plays().empty()) << "vibration is off";
    Press(platform::Key::Escape);
    ASSERT_TRUE(Tap("SettingsButton"));
    bool labelled = false;
    // Looks through the texts for the exact label, which ties the number in the file to what the
    // player reads.
    for (platform::Text* text : world.FindObjectsOfType<platform::Text>())
        labelled = labelled || text->GetText() == "Sound volume: 30 %";
    EXPECT_TRUE(labelled);
    // A change keeps what this game does not know.
    ASSERT_TRUE(Tap("FullscreenButton"));
    // The file had no fullscreen entry, so finding it true shows that the tap caused a write, and
    // the unknown array must have come through that write unchanged.
    std::ifstream written(file.FilePath());
    const nlohmann::json document = nlohmann::json::parse(written);
    EXPECT_EQ(document.at("fullscreen"), true);
    EXPECT_EQ(document.at("from_a_newer_game"), nlohmann::json::array({1, 2}));
}

TEST_F(GameMenusTest, AMapOfThirtyLevelsFitsPortraitAndLandscapeWithThumbSizedButtons) {
    StartGame();
    WaitForLevel();
    auto& map = Services().UIScreens.GetScreen<UILevelsScreen>();
    map.Toggle(true);
    // Thirty levels with index 6 as the furthest, so index 6 is open and 7 is locked. The function
    // gives 0, 1 and 2 stars to the first three levels and -1 to the rest.
    map.Build(30, 6, 3, [](int index) { return index < 3 ? index : -1; });
    app.Step(1);
    for (const platform::Vec2 size : {platform::Vec2{540, 960}, platform::Vec2{960, 540}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        // The map is not built again for the second size and no step is taken, so the rectangles
        // must follow the screen size by themselves.
        world.Service<platform::Screen>().SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        const std::vector<LevelMapButton*> buttons = map.Buttons();
        ASSERT_EQ(buttons.size(), 30u);
        std::vector<platform::Rect> rects;
        for (const LevelMapButton* button : buttons) {
            const platform::Rect rect = button->GetObject().GetComponent<platform::UIElement>()->ScreenRect();
            EXPECT_GE(rect.x, 0.0f);
            EXPECT_GE(rect.y, 0.0f);
            EXPECT_LE(rect.x + rect.width, size.x);
            EXPECT_LE(rect.y + rect.height, size.y);
            // A thumb covers about 9 mm: some 45 pixels of a phone held at arm's length.
            EXPECT_GE(std::min(rect.width, rect.height), 45.0f);
            // Each button is compared with those before it, which covers every pair once. Buttons
            // that only share an edge count as apart.
            for (const platform::Rect& other : rects) {
                const bool apart = rect.x >= other.x + other.width || other.x >= rect.x + rect.width ||
                                   rect.y >= other.y + other.height || other.y >= rect.y + rect.height;
                EXPECT_TRUE(apart) << "buttons overlap";
            }
            rects.push_back(rect);
        }
        // Numbered as the game shows them, row by row from the top.
        EXPECT_LT(rects[4].y + 1.0f, rects[0].y + rects[0].height);
        // Later rows have a smaller y. The check before this lets the fifth button share the first
        // row or sit lower; the sixth has to be in a lower row at both sizes.
        EXPECT_LT(rects[5].y, rects[0].y);
    }
    EXPECT_EQ(map.Buttons()[1]->StarsText(), "\u2605\u2022\u2022");
    EXPECT_TRUE(map.Buttons()[6]->Unlocked());
    EXPECT_FALSE(map.Buttons()[7]->Unlocked());
}

TEST_F(GameMenusTest, AThrowBeingAimedIsLetGoOnPauseAndFliesOnlyOnceTheGameGoesOn) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheThrow());
    auto& launcherInput = LauncherInput();
    Core::BallSystem::Launch::ILauncher* launcher = Game().CurrentPlayerTeam()->Launcher();
    ASSERT_NE(launcher, nullptr);
    Core::BallSystem::IBall* launched = nullptr;
    // Remembers the ball when the launcher reports it, which is how the test learns that the drag
    // was let go without an Up event.
    launcher->Launched().Subscribe([&launched](Core::BallSystem::IBall& ball) { launched = &ball; });

    // A finger down on the game screen and dragging, still held.
    const platform::Vec2 size = world.Service<platform::Screen>().Size();
    auto& input = world.Service<platform::Input>();
    input.PushPointer({platform::PointerEventKind::Down, 1, {size.x * 0.5f, size.y * 0.6f}});
    // Six moves of (-12, -30) leave the finger at (-72, -180) from where it went down. No Up
    // follows, so any launch has to come from the pause.
    for (int i = 1; i <= 6; ++i)
        input.PushPointer(
            {platform::PointerEventKind::Move, 1, {size.x * 0.5f - 12.0f * i, size.y * 0.6f - 30.0f * i}});
    app.Step(2);
    ASSERT_TRUE(launcherInput.IsDragBegan());
    Press(platform::Key::Escape);
    ASSERT_TRUE(Menus().IsPaused());
    ASSERT_NE(launched, nullptr) << "the drag is let go where it was";
    EXPECT_FALSE(launcherInput.IsDragBegan());
    const platform::Vec3 at = launched->Position();
    app.Step(60);
    EXPECT_EQ(launched->Position(), at) << "nothing flies under the pause overlay";
    Press(platform::Key::Escape);
    app.Step(30);
    // Half a unit in 30 steps shows that the ball really flies on after the pause.
    EXPECT_GT((launched->Position() - at).Magnitude(), 0.5f);
}

TEST_F(GameMenusTest, ALevelChosenWhileAThrowIsCountingStartsWithACountOfNothing) {
    ASSERT_NO_FATAL_FAILURE(StartAndWaitForTheThrow());
    const Core::UI::Screens::Game::PointsScoreDisplay* score = GameScreen().PointsScore().Get();
    ASSERT_NE(score, nullptr);

    // A throw down the field, counting the points it strikes.
    const platform::Vec2 size = world.Service<platform::Screen>().Size();
    auto& input = world.Service<platform::Input>();
    const platform::Vec2 from{size.x * 0.5f, size.y * 0.6f};
    input.PushPointer({platform::PointerEventKind::Down, 1, from});
    for (int i = 1; i <= 6; ++i)
        input.PushPointer({platform::PointerEventKind::Move, 1, {from.x - 5.0f * i, from.y - 30.0f * i}});
    // The finger lifts where the last move left it: six times (-5, -30) is (-30, -180).
    input.PushPointer({platform::PointerEventKind::Up, 1, {from.x - 30.0f, from.y - 180.0f}});
    // Stops at the first point counted, so the level is changed while the throw is still counting.
    ASSERT_TRUE(app.RunUntil([&] { return score->CountText() != "0"; }, 600)) << "the ball strikes a point";

    // Another level from the map before the throw is over: its count starts from nothing.
    Game().RequestLevel(2);
    WaitForLevel();
    EXPECT_EQ(Game().CurrentLevelIndex(), 2);
    EXPECT_EQ(score->CountText(), "0");
    // The display outlives the level, so a late hit or count from the old throw could still reach
    // it; these steps give one time to show.
    app.Step(120);
    EXPECT_EQ(score->CountText(), "0") << "nothing of the old throw is counted on";
}
