#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "../platform/input/virtual_gamepad.h"
#include "core/ball_system/launch/i_launcher.h"
#include "core/bastions/i_bastion.h"
#include "core/game_menus.h"
#include "core/level_switch/level_switcher.h"
#include "core/teams/i_team.h"
#include "core/ui/screens/game/launcher_touch_input.h"
#include "core/ui/screens/game/ui_game_screen.h"
#include "core/ui/screens/ui_screens.h"
#include "game_scene_test.h"
#include "platform/camera/screen.h"
#include "platform/input/pointer_cursor.h"

namespace {

using game_content::SmallLevel;

using testsupport::VirtualGamepad;

/// The real game played with a game controller only: SDL's virtual joystick, read by the game
/// as any controller, and the drawn cursor that turns it into pointer events.
class GamepadPlayTest : public game_content::GameSceneTest {
protected:
    GamepadPlayTest() : GameSceneTest({SmallLevel("Pad")}) {}

    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    /// Pushes the left stick toward `target` (screen pixels) until the cursor is there.
    void StickTo(platform::Vec2 target) {
        for (int frame = 0; frame < 600; ++frame) {
            const platform::Vec2 to = target - cursor->Position();
            if (to.Magnitude() < 6.0f) break;
            const platform::Vec2 push = to.Magnitude() > 60.0f ? to / to.Magnitude() : to / 60.0f;
            pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, push.x);
            pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -push.y);
            app.Step(1);
        }
        Stick({0, 0}, 1);
    }

    /// Holds the stick for `frames`, y up.
    void Stick(platform::Vec2 push, int frames) {
        pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, push.x);
        pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -push.y);
        app.Step(frames);
    }

    void Button(SDL_GameControllerButton button, bool down) {
        pad.SetButton(button, down);
        app.Step(2);
    }

    VirtualGamepad pad;
    platform::PointerCursor* cursor = nullptr;
};

TEST_F(GamepadPlayTest, AControllerThrowsTheBallFiresTheVolleyAndPauses) {
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    StartGame();
    cursor =
        &world.CreateObjectIn(world.GameScene(), "PointerCursor").AddComponent<platform::PointerCursor>();
    ASSERT_TRUE(app.RunUntil([this] { return Game().CurrentBattle() != nullptr; }, 300));
    auto& gameScreen = Services().UIScreens.GetScreen<Core::UI::Screens::Game::UIGameScreen>();
    auto& launcherInput =
        dynamic_cast<Core::UI::Screens::Game::LauncherTouchInput&>(gameScreen.LauncherInput());
    ASSERT_TRUE(app.RunUntil([&] { return launcherInput.IsEnabled(); }, 300));
    int launched = 0;
    Core::BallSystem::Launch::ILauncher* launcher = Game().CurrentPlayerTeam()->Launcher();
    ASSERT_NE(launcher, nullptr);
    launcher->Launched().Subscribe([&launched](Core::BallSystem::IBall&) { ++launched; });
    bool volley = false;
    bool aiming = false;
    Game().CurrentBattle()->AttackInputApplied.Subscribe([&volley] { volley = true; });
    Game().CurrentBattle()->AttackStart.Subscribe(
        [&aiming](Core::Bastions::IBastion&, Core::Bastions::IBastion&) { aiming = true; });

    // Start pauses and Start again resumes, as Escape does.
    Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(world.FindObjectOfType<Core::GameMenus>()->IsPaused());
    Button(SDL_CONTROLLER_BUTTON_START, false);
    Button(SDL_CONTROLLER_BUTTON_START, true);
    Button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_FALSE(world.FindObjectOfType<Core::GameMenus>()->IsPaused());

    // The throw: A held on the slingshot's screen, the stick pulls down and to the left, A let go.
    const platform::Vec2 size = world.Service<platform::Screen>().Size();
    StickTo({size.x * 0.5f, size.y * 0.6f});
    Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(cursor->IsPressed());
    Stick({-0.3f, -1.0f}, 30);
    EXPECT_EQ(launched, 0) << "nothing flies while A is held";
    Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(cursor->IsPressed());
    EXPECT_EQ(launched, 1);

    // The shot: once the aim is up, A held low on the left, the stick up and to the right.
    ASSERT_TRUE(app.RunUntil([&] { return aiming; }, 60 * 60));
    app.Step(90);
    StickTo({size.x * 0.06f, size.y * 0.25f});
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Stick({0.7f, 0.7f}, 36);
    EXPECT_FALSE(volley);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(volley);
}

}  // namespace
