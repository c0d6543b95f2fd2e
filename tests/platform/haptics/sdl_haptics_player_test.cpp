/*
 * Checks how vibration requests turn into motor strengths, and when a rumble starts and stops,
 * against a virtual controller that SDL treats as a real one. Requests go through the player and
 * SDL into the controller's callback, which appends each pair of strengths to a list the tests
 * read. A manual clock decides when a rumble's time is up, and the player notices only when
 * EndFrame is called. SDL's controller subsystem must be running before a controller is attached
 * and until it is gone, which the fixture ensures because controllers and players are locals of
 * the test body.
 */
#include "platform/haptics/sdl_haptics_player.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/services/manual_clock.h"

namespace {

using platform::ConstantVibration;
using platform::ManualClock;
using platform::SdlHapticsPlayer;
using Motors = SdlHapticsPlayer::MotorStrengths;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A game controller made by SDL's virtual joystick driver: real SDL all the way down to the
// driver, which records each rumble instead of driving motors.
class VirtualController {
public:
    // Needs SDL's controller subsystem to be started. A failed attach leaves a negative index,
    // which Attached reports, so tests check that before going on.
    VirtualController() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Siegeball test controller";
        // SDL hands this pointer back to the callback, so the object must stay at one address
        // while attached. That is also why copying is deleted.
        desc.userdata = this;
        // A lambda without captures converts to the plain function pointer SDL wants, and finds
        // its object through self. Returning 0 tells SDL the rumble succeeded.
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualController*>(self)->rumbles.push_back({low, high});
            return 0;
        };
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        instance_ = SDL_JoystickGetDeviceInstanceID(index_);
    }
    ~VirtualController() { Detach(); }
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    bool Attached() const { return index_ >= 0; }
    void Detach() {
        if (index_ < 0) return;
        // Device indices shift as joysticks come and go, while the instance id stays the same, so
        // the current index is looked up afresh.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
        }
        // Makes a second call do nothing, so the destructor can follow an explicit Detach.
        index_ = -1;
    }

    std::vector<Motors> rumbles;

private:
    int index_ = -1;
    SDL_JoystickID instance_ = -1;
};

class SdlHapticsPlayerTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without the
    // subsystem.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    ManualClock clock;
};

// Amplitude and frequency are held within 0 to 1, but duration has only the lower bound 0, so
// infinity stays infinite. NaN becomes 0 in all three.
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
    VirtualController controller;
    ASSERT_TRUE(controller.Attached()) << SDL_GetError();
    SdlHapticsPlayer player(clock);
    struct Case {
        ConstantVibration asked;
        Motors motors;
    };
    // The values fit low = amplitude × min(1, 2 × (1 - frequency)) and high = amplitude × min(1, 2
    // × frequency), scaled to 65535 and rounded. Amplitude 0.2 at frequency 0.75 gives 0.1 and
    // 0.2, so 6554 and 13107.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.2f}, {65535, 0}},     {{1.0f, 1.0f, 0.2f}, {0, 65535}},
        {{1.0f, 0.5f, 0.2f}, {65535, 65535}}, {{0.5f, 0.25f, 0.2f}, {32768, 16384}},
        {{2.0f, -3.0f, 0.2f}, {65535, 0}},    {{0.8f, 7.0f, 0.2f}, {0, 52428}},
        {{0.2f, 0.75f, 0.2f}, {6554, 13107}},
    };
    for (const Case& c : cases) {
        controller.rumbles.clear();
        player.PlayConstant(c.asked.amplitude, c.asked.frequency, c.asked.duration);
        ASSERT_EQ(controller.rumbles.size(), 1u) << c.asked.amplitude << " " << c.asked.frequency;
        EXPECT_EQ(controller.rumbles[0], c.motors) << c.asked.amplitude << " " << c.asked.frequency;
    }
}

TEST_F(SdlHapticsPlayerTest, SilentOrInstantVibrationsAreNotPlayed) {
    VirtualController controller;
    ASSERT_TRUE(controller.Attached()) << SDL_GetError();
    SdlHapticsPlayer player(clock);
    // A rumble of no duration would run without end in SDL.
    const ConstantVibration cases[] = {
        {0.0f, 0.5f, 1.0f},  {-1.0f, 0.5f, 1.0f}, {kNaN, 0.5f, 1.0f},    {1.0f, 0.5f, 0.0f},
        {1.0f, 0.5f, -2.0f}, {1.0f, 0.5f, kNaN},  {1.0f, 0.5f, 0.0004f},
    };
    // The last case lasts 0.4 ms. SDL takes rumble times in whole milliseconds, so it would shrink
    // to zero.
    for (const ConstantVibration& c : cases) player.PlayConstant(c.amplitude, c.frequency, c.duration);
    EXPECT_TRUE(controller.rumbles.empty());
}

TEST_F(SdlHapticsPlayerTest, RumbleIsStoppedWhenItsTimeIsUp) {
    VirtualController controller;
    ASSERT_TRUE(controller.Attached()) << SDL_GetError();
    SdlHapticsPlayer player(clock);
    player.PlayConstant(1.0f, 0.0f, 0.5f);
    // At 0.4 s the 0.5 s rumble must still run. At 0.6 s the first EndFrame sends one stop, and
    // the second must not send another.
    clock.Advance(0.4);
    player.EndFrame();
    EXPECT_EQ(controller.rumbles.size(), 1u);
    clock.Advance(0.2);
    player.EndFrame();
    player.EndFrame();
    ASSERT_EQ(controller.rumbles.size(), 2u);
    EXPECT_EQ(controller.rumbles[1], (Motors{0, 0}));

    // A very long vibration is cut to what controllers take.
    controller.rumbles.clear();
    player.PlayConstant(1.0f, 0.0f, kInf);
    // Looks 0.01 s before the limit and then 0.01 s after it, so an endless request has to stop
    // close to kMaxDurationSeconds.
    clock.Advance(SdlHapticsPlayer::kMaxDurationSeconds - 0.01);
    player.EndFrame();
    EXPECT_EQ(controller.rumbles.size(), 1u);
    clock.Advance(0.02);
    player.EndFrame();
    ASSERT_EQ(controller.rumbles.size(), 2u);
    EXPECT_EQ(controller.rumbles[1], (Motors{0, 0}));
}

TEST_F(SdlHapticsPlayerTest, FollowsControllersPluggedInAndOutAndNeverStartsVideo) {
    SdlHapticsPlayer player(clock);
    player.PlayConstant(1.0f, 0.0f, 0.2f);  // nothing attached: nothing happens
    player.EndFrame();
    {
        VirtualController first;
        ASSERT_TRUE(first.Attached()) << SDL_GetError();
        player.PlayConstant(1.0f, 0.0f, 0.2f);
        EXPECT_EQ(first.rumbles.size(), 1u);
        // The object outlives its device, so its list can still show that the next request did not
        // reach it.
        first.Detach();
        player.PlayConstant(1.0f, 0.0f, 0.2f);
        EXPECT_EQ(first.rumbles.size(), 1u);
    }
    player.PlayConstant(1.0f, 0.0f, 0.2f);
    // Attached after the player was made and after a request that found no controller, so the
    // player has to pick up new devices by itself.
    VirtualController second;
    ASSERT_TRUE(second.Attached()) << SDL_GetError();
    player.PlayConstant(0.5f, 1.0f, 0.2f);
    ASSERT_EQ(second.rumbles.size(), 1u);
    EXPECT_EQ(second.rumbles[0], (Motors{0, 32768}));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
