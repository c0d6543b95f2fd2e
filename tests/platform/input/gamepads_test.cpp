/*
 * Checks that the Gamepads service notices controllers coming and going and reads just the one in
 * use. Buttons and sticks are set on virtual gamepads and show up in the service at the next
 * ProcessInput, which counts as one step. The last part joins the service to a haptics player, so
 * that vibrations follow the same choice of controller.
 */
#include "platform/input/gamepads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/haptics/sdl_haptics_player.h"
#include "platform/scene/world.h"
#include "platform/services/manual_clock.h"
#include "virtual_gamepad.h"

namespace {

using platform::Gamepads;
using testsupport::VirtualGamepad;

class GamepadsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    platform::World world;
};

TEST_F(GamepadsTest, ControllersComeAndGoAndTheOneInUseIsRead) {
    Gamepads& pads = world.Service<Gamepads>();
    pads.ProcessInput();
    EXPECT_EQ(pads.Count(), 0);
    EXPECT_FALSE(pads.Held(Gamepads::Button::A));

    VirtualGamepad first;
    ASSERT_TRUE(first.Attached()) << SDL_GetError();
    first.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    first.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    // Small enough to be read as exactly 0, which is why the check below uses equality and not a
    // tolerance.
    first.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.1f);  // inside the dead zone
    pads.ProcessInput();
    ASSERT_EQ(pads.Count(), 1);
    EXPECT_TRUE(pads.Held(Gamepads::Button::A));
    EXPECT_TRUE(pads.Pressed(Gamepads::Button::A));
    EXPECT_NEAR(pads.LeftStick().x, 1.0f, 1e-3f);
    EXPECT_EQ(pads.LeftStick().y, 0.0f);
    // A step with nothing changed tells Held, which stays true, from Pressed, which does not.
    pads.ProcessInput();
    EXPECT_TRUE(pads.Held(Gamepads::Button::A));
    EXPECT_FALSE(pads.Pressed(Gamepads::Button::A)) << "pressed only in the step it went down";

    // A second controller pressed takes over; the first, still held, is not read.
    VirtualGamepad second;
    ASSERT_TRUE(second.Attached()) << SDL_GetError();
    // Lets the service meet the new controller while it is still idle, before its button goes
    // down.
    pads.ProcessInput();
    second.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    // SDL counts down as positive, so a full push up is -1 here and is read as +1 below.
    second.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
    pads.ProcessInput();
    EXPECT_EQ(pads.Count(), 2);
    EXPECT_TRUE(pads.Pressed(Gamepads::Button::Start));
    EXPECT_FALSE(pads.Held(Gamepads::Button::A));
    EXPECT_NEAR(pads.LeftStick().y, 1.0f, 1e-3f) << "up is positive";

    // Vibrations go to the controller in use.
    platform::ManualClock clock;
    platform::SdlHapticsPlayer haptics(clock);
    // The source is set once, yet the play after the unplugging reaches the first controller: the
    // player must ask it again and not keep the earlier answer.
    haptics.SetControllerSource([&pads] { return pads.InUse(); });
    haptics.PlayConstant(1.0f, 0.0f, 0.2f);
    EXPECT_EQ(second.rumbles.size(), 1u);
    EXPECT_TRUE(first.rumbles.empty());

    second.Detach();
    pads.ProcessInput();
    EXPECT_EQ(pads.Count(), 1);
    // The first, its stick still pushed, is the one in use again.
    EXPECT_NE(pads.InUse(), nullptr);
    // A on the first controller was never let go, so it reads as held without a new press.
    EXPECT_TRUE(pads.Held(Gamepads::Button::A));
    haptics.PlayConstant(1.0f, 1.0f, 0.2f);
    ASSERT_EQ(first.rumbles.size(), 1u);
    EXPECT_EQ(first.rumbles[0].high, 65535);
}

}  // namespace
