#include "platform/input/display_probe.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/input/window.h"
#include "platform/render/render_test_scene.h"
#include "platform/storage/temp_dir.h"

namespace {

using testsupport::EnvGuard;

struct ProbeCase {
    const char* name;
    const char* driver;   // SDL_VIDEODRIVER; nullptr: unset
    const char* display;  // DISPLAY; nullptr: unset
    bool available;
    const char* reasonHas;  // in the reason when not available
};

class DisplayProbeTest : public testing::TestWithParam<ProbeCase> {};

// Whether `play` opens a window or runs headless, and that SDL's video stays started while
// the probe lives (for the window to come) and is let go with it.
TEST_P(DisplayProbeTest, SaysWhetherAWindowCanOpenAndHoldsVideoMeanwhile) {
    const ProbeCase& c = GetParam();
    EnvGuard driver("SDL_VIDEODRIVER", c.driver);
    EnvGuard display("DISPLAY", c.display);
    EnvGuard wayland("WAYLAND_DISPLAY", nullptr);
    const bool videoBefore = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    {
        const platform::DisplayProbe probe;
        EXPECT_EQ(probe.Available(), c.available) << probe.Reason();
        if (c.available) {
            EXPECT_TRUE(probe.Reason().empty()) << probe.Reason();
            EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        } else {
            EXPECT_NE(probe.Reason().find(c.reasonHas), std::string::npos) << probe.Reason();
        }
        std::string reason;
        EXPECT_EQ(platform::Window::DisplayAvailable(&reason), c.available);
        EXPECT_EQ(reason, probe.Reason());
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO) != 0, videoBefore);
}

INSTANTIATE_TEST_SUITE_P(
    DisplayProbe, DisplayProbeTest,
    testing::Values(ProbeCase{"NoSession", nullptr, nullptr, false,
                              "DISPLAY and WAYLAND_DISPLAY are not set"},
                    ProbeCase{"OffscreenAskedFor", "offscreen", nullptr, true, ""},
                    ProbeCase{"DummyAskedFor", "dummy", nullptr, true, ""},
                    ProbeCase{"UnknownDriver", "no-such-driver", nullptr, false, "no-such-driver"}),
    [](const testing::TestParamInfo<ProbeCase>& p) { return std::string(p.param.name); });

TEST(DisplayProbe, AWindowOpenedWhileItLivesClosesWithoutEndingItsHold) {
    EnvGuard driver("SDL_VIDEODRIVER", "offscreen");
    // Mesa stays loaded to the end, as for every test that draws, so that its leaks are its own.
    std::string noGl;
    if (!platform::test::GlAvailable(noGl)) GTEST_SKIP() << noGl;
    const platform::DisplayProbe probe;
    ASSERT_TRUE(probe.Available());
    {
        platform::WindowOptions options;
        options.hidden = true;
        const platform::Window window(options);
    }
    // The window let go of its own start only.
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace
