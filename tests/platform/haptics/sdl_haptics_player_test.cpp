/*
 * Checks how constant vibrations are clamped, mixed onto two motors, stopped in time and sent to
 * whichever controller is attached. A virtual gamepad records each rumble that comes through SDL,
 * so the tests count and compare what reached the driver. Time is a manual clock: a vibration ends
 * when the clock has passed its duration and EndFrame is then called, with no real waiting.
 */
#include "platform/haptics/sdl_haptics_player.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../input/virtual_gamepad.h"
#include "platform/services/manual_clock.h"

namespace {

using platform::ConstantVibration;
using platform::ManualClock;
using platform::SdlHapticsPlayer;
using Motors = SdlHapticsPlayer::MotorStrengths;
using testsupport::VirtualGamepad;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Starts SDL's controller support before a test makes its gamepad and ends it after the test's
// locals are gone, as a virtual gamepad needs it for its whole life.
class SdlHapticsPlayerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    ManualClock clock;
};

// NaN becomes 0 in all three values. Amplitude and frequency are held to 0..1, but duration has
// only a lower bound, so an infinite one stays infinite here.
TEST(ConstantVibration, ClampsEveryValueIntoItsRange) {
    const std::pair<ConstantVibration, ConstantVibration> cases[] = {
        {{0.5f, 0.25f, 0.3f}, {0.5f, 0.25f, 0.3f}}, {{2.0f, -1.0f, -0.5f}, {1.0f, 0.0f, 0.0f}},
        {{-0.1f, 1.5f, 5.0f}, {0.0f, 1.0f, 5.0f}},  {{kNaN, kNaN, kNaN}, {0.0f, 0.0f, 0.0f}},
        {{kInf, -kInf, kInf}, {1.0f, 0.0f, kInf}},
    };
    for (const auto& [asked, clamped] : cases) {
        EXPECT_EQ(asked.Clamped(), clamped)
            << asked.amplitude << " " << asked.frequency << " " << asked.duration;
    }
}

TEST_F(SdlHapticsPlayerTest, RumblesTheControllerWithMotorsMixedByFrequency) {
    VirtualGamepad controller;
    ASSERT_TRUE(controller.Attached()) << SDL_GetError();
    SdlHapticsPlayer player(clock);
    struct Case {
        ConstantVibration asked;
        Motors motors;
    };
    // The pairs follow low = amplitude * min(1, 2 - 2f) and high = amplitude * min(1, 2f), with f
    // clamped first, then scaled to 65535 and rounded. For 0.2 at f = 0.75, low is 0.2 * 0.5 =
    // 0.1, giving 6554, and high is 0.2, giving 13107. At f = 0.5 both motors run in full.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.2f}, {65535, 0}},     {{1.0f, 1.0f, 0.2f}, {0, 65535}},
        {{1.0f, 0.5f, 0.2f}, {65535, 65535}}, {{0.5f, 0.25f, 0.2f}, {32768, 16384}},
        {{2.0f, -3.0f, 0.2f}, {65535, 0}},    {{0.8f, 7.0f, 0.2f}, {0, 52428}},
        {{0.2f, 0.75f, 0.2f}, {6554, 13107}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a size of 1 below means this one play gave exactly one
        // rumble.
        controller.rumbles.clear();
        player.PlayConstant(c.asked.amplitude, c.asked.frequency, c.asked.duration);
        ASSERT_EQ(controller.rumbles.size(), 1u) << c.asked.amplitude << " " << c.asked.frequency;
        EXPECT_EQ(controller.rumbles[0], c.motors) << c.asked.amplitude << " " << c.asked.frequency;
    }
}

TEST_F(SdlHapticsPlayerTest, SilentOrInstantVibrationsAreNotPlayed) {
    VirtualGamepad controller;
    ASSERT_TRUE(controller.Attached()) << SDL_GetError();
    SdlHapticsPlayer player(clock);
    // A rumble of no duration would run without end in SDL.
    const ConstantVibration cases[] = {
        {0.0f, 0.5f, 1.0f},  {-1.0f, 0.5f, 1.0f}, {kNaN, 0.5f, 1.0f},    {1.0f, 0.5f, 0.0f},
        {1.0f, 0.5f, -2.0f}, {1.0f, 0.5f, kNaN},  {1.0f, 0.5f, 0.0004f},
    };
    // The last case asks for 0.4 ms, which is above zero but rounds to 0 in the whole milliseconds
    // SDL takes.
    for (const ConstantVibration& c : cases) player.PlayConstant(c.amplitude, c.frequency, c.duration);
    EXPECT_TRUE(controller.rumbles.empty());
}

TEST_F(SdlHapticsPlayerTest, RumbleIsStoppedWhenItsTimeIsUp) {
    VirtualGamepad controller;
    ASSERT_TRUE(controller.Attached()) << SDL_GetError();
    SdlHapticsPlayer player(clock);
    player.PlayConstant(1.0f, 0.0f, 0.5f);
    clock.Advance(0.4);
    player.EndFrame();
    EXPECT_EQ(controller.rumbles.size(), 1u);
    clock.Advance(0.2);
    // The clock now stands at 0.6 s, past the 0.5 s asked for. The second call must add nothing:
    // the stop is sent once, not on every later frame.
    player.EndFrame();
    player.EndFrame();
    ASSERT_EQ(controller.rumbles.size(), 2u);
    EXPECT_EQ(controller.rumbles[1], (Motors{0, 0}));

    // A very long vibration is cut to what controllers take.
    controller.rumbles.clear();
    player.PlayConstant(1.0f, 0.0f, kInf);
    // Just short of the limit, so no stop yet; the 0.02 s added below lands 0.01 s past it.
    clock.Advance(SdlHapticsPlayer::kMaxDurationSeconds - 0.01);
    player.EndFrame();
    EXPECT_EQ(controller.rumbles.size(), 1u);
    clock.Advance(0.02);
    player.EndFrame();
    ASSERT_EQ(controller.rumbles.size(), 2u);
    EXPECT_EQ(controller.rumbles[1], (Motors{0, 0}));
}

TEST_F(SdlHapticsPlayerTest, FollowsControllersPluggedInAndOutAndNeverStartsVideo) {
    // Made before any controller exists, so the player has to find each one later, when it is
    // asked to play.
    SdlHapticsPlayer player(clock);
    player.PlayConstant(1.0f, 0.0f, 0.2f);  // nothing attached: nothing happens
    player.EndFrame();
    {
        VirtualGamepad first;
        ASSERT_TRUE(first.Attached()) << SDL_GetError();
        player.PlayConstant(1.0f, 0.0f, 0.2f);
        EXPECT_EQ(first.rumbles.size(), 1u);
        first.Detach();
        player.PlayConstant(1.0f, 0.0f, 0.2f);
        // Still the one rumble from before the unplugging; the record outlives the device because
        // the object itself is still in scope.
        EXPECT_EQ(first.rumbles.size(), 1u);
    }
    player.PlayConstant(1.0f, 0.0f, 0.2f);
    VirtualGamepad second;
    ASSERT_TRUE(second.Attached()) << SDL_GetError();
    player.PlayConstant(0.5f, 1.0f, 0.2f);
    ASSERT_EQ(second.rumbles.size(), 1u);
    EXPECT_EQ(second.rumbles[0], (Motors{0, 32768}));
    // Asks for the video bit alone, so the controller support started by the fixture does not
    // count.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
