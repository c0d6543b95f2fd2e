#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/debugging/debug_screen.h"
#include "core/debugging/debug_screen_installer.h"
#include "core/ui/reflected_fields.h"
#include "core/ui/ui_fixture.h"
#include "platform/base/log.h"
#include "platform/time/headless_app.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

using Core::Debugging::DebugScreen;
using platform::Ref;

/// The overlay as it is laid out: a label holding the pattern, the icon and three buttons.
class DebugScreenTest : public testing::Test {
protected:
    DebugScreenTest() : ui(world) {
        screen = &ui.AddLayer<DebugScreen>("DebugScreen", [&](DebugScreen& s) {
            platform::SceneObject& root = s.GetObject();
            text = &world.CreateObject("Label", &root).AddComponent<platform::Text>();
            text->SetText("FPS {fps} MEM {memheap}");
            icon = &world.CreateObject("Icon", &root).AddComponent<platform::Image>();
            restart = &ui.AddButton(root, "Restart", {0.0f, 300.0f});
            skip = &ui.AddButton(root, "Skip", {0.0f, 0.0f});
            reset = &ui.AddButton(root, "Reset", {0.0f, -300.0f});
            test_support::SetField(s, "_debugText", Ref<platform::Text>(text));
            test_support::SetField(s, "_processingIcon", Ref<platform::Image>(icon));
            test_support::SetField(s, "_restartSceneButton", Ref<platform::Button>(restart));
            test_support::SetField(s, "_skipLevelButton", Ref<platform::Button>(skip));
            test_support::SetField(s, "_savingResetPressed", Ref<platform::Button>(reset));
        });
        screen->SetHeapSizeSource([this] {
            ++heapReads;
            return heapBytes;
        });
    }

    /// Half a frame of the cadence that follows (60 Hz unless told), so that no later frame
    /// ends exactly on a period boundary.
    void StartOffGrid(float frameTime = 1.0f / 60.0f) { world.Frame(frameTime / 2.0f); }
    float IconDegrees() const { return icon->GetObject().LocalRotation().EulerAngles().z; }

    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    test_support::UIFixture ui;
    DebugScreen* screen = nullptr;
    platform::Text* text = nullptr;
    platform::Image* icon = nullptr;
    platform::Button* restart = nullptr;
    platform::Button* skip = nullptr;
    platform::Button* reset = nullptr;
    std::uint64_t heapBytes = 5 * 1048576ull + 3;
    int heapReads = 0;
};

TEST_F(DebugScreenTest, ThirtyFramesCountedInAPeriodRead60Fps) {
    screen->Initialize();
    // The heap shows at once; the frame rate once the first period has ended.
    EXPECT_EQ(text->GetText(), "FPS 00.0 MEM 5");
    StartOffGrid();
    app.Step(29);
    EXPECT_EQ(text->GetText(), "FPS 00.0 MEM 5");
    // The frame that passes the end of the period is counted in it: with the half frame of the
    // start, the first period holds 31 frames.
    app.Step(1);
    EXPECT_EQ(text->GetText(), "FPS 62.0 MEM 5");
    app.Step(29);
    EXPECT_EQ(text->GetText(), "FPS 62.0 MEM 5");
    app.Step(1);
    EXPECT_EQ(text->GetText(), "FPS 60.0 MEM 5");
    EXPECT_EQ(screen->CurrentFps(), 60.0f);
}

TEST_F(DebugScreenTest, FrameEndingAPeriodCountsInItAndTheFigureHasTwoDigitsAndOneDecimal) {
    struct Case {
        float frameTime;
        float period;
        int frames;  // after the half frame of the start
        const char* first;
        const char* second;
    };
    // 0.1 s frames from 0.05 in 0.5 s periods: the first counts the frames at 0.05 .. 0.55, the
    // second the ones at 0.65 .. 1.05. In 0.3 s periods the first counts 4 frames: 13.3, shown
    // truncated.
    for (const Case& c : {Case{0.1f, 0.5f, 10, "12.0", "10.0"}, Case{0.1f, 0.3f, 6, "13.0", "10.0"},
                          Case{1.0f / 120.0f, 0.5f, 120, "122.0", "120.0"}}) {
        SCOPED_TRACE(c.frameTime);
        test_support::SetField(*screen, "_fpsMeasurePeriod", c.period);
        text->SetText("{fps}");
        screen->Initialize();  // a new pattern and a new first period
        StartOffGrid(c.frameTime);
        std::vector<std::string> shown;
        std::string last = text->GetText();
        for (int i = 0; i < c.frames; ++i) {
            world.Frame(c.frameTime);
            if (text->GetText() != last) shown.push_back(last = text->GetText());
        }
        EXPECT_EQ(shown, (std::vector<std::string>{c.first, c.second}));
    }
}

TEST_F(DebugScreenTest, AuthoredPeriodAppliesAndOneThatIsNotPositiveFallsBackToTheDefault) {
    struct Case {
        float period;
        int framesToReading;  // after the half frame of the start
        bool warned;
        const char* shown;
    };
    // Each reading counts the frames of one whole period, the half frame of the start with them.
    for (const Case& c :
         {Case{1.0f, 60, false, "61.0"}, Case{0.0f, 30, true, "62.0"}, Case{-2.0f, 30, true, "62.0"},
          Case{std::numeric_limits<float>::quiet_NaN(), 30, true, "62.0"}}) {
        SCOPED_TRACE(c.period);
        test_support::SetField(*screen, "_fpsMeasurePeriod", c.period);
        text->SetText("{fps}");
        platform::LogCapture capture;
        screen->Initialize();
        EXPECT_EQ(capture.Count(platform::LogLevel::Warning, "measuring period must be larger than 0"),
                  c.warned ? 1 : 0);
        StartOffGrid();
        const int readsBefore = heapReads;
        app.Step(c.framesToReading - 1);
        EXPECT_EQ(heapReads, readsBefore) << "no reading before the period ends";
        app.Step(1);
        EXPECT_EQ(heapReads, readsBefore + 1);
        EXPECT_EQ(text->GetText(), c.shown);
    }
}

TEST_F(DebugScreenTest, HeapIsShownInWholeMebibytes) {
    text->SetText("{memheap}");
    screen->Initialize();
    StartOffGrid();
    struct Case {
        std::uint64_t bytes;
        const char* shown;
    };
    for (const Case& c : {Case{0, "0"}, Case{1048575, "0"}, Case{1048576, "1"}, Case{3 * 1048576ull - 1, "2"},
                          Case{5ull << 30, "5120"}}) {
        heapBytes = c.bytes;
        app.Step(30);  // one period: one measurement
        EXPECT_EQ(text->GetText(), c.shown) << c.bytes << " bytes";
    }
}

TEST_F(DebugScreenTest, EveryPlaceholderIsReplacedAndTheRestKept) {
    text->SetText("{fps}|{fps} fps, {memheap} MiB [{memheap}] {other}");
    screen->Initialize();
    StartOffGrid();
    EXPECT_EQ(text->GetText(), "00.0|00.0 fps, 5 MiB [5] {other}");

    text->SetText("no placeholders");
    screen->Initialize();
    app.Step(30);
    EXPECT_EQ(text->GetText(), "no placeholders");
}

TEST_F(DebugScreenTest, TheBattlesPhaseIsShownAtOnceAndKeptThroughTheMeasurements) {
    text->SetText("MEM {memheap} [{phase}]");
    screen->ShowBattlePhase("throw");
    EXPECT_EQ(text->GetText(), "MEM {memheap} [{phase}]") << "before Initialize the pattern stays";
    screen->Initialize();
    EXPECT_EQ(text->GetText(), "MEM 5 [throw]");
    screen->ShowBattlePhase("between moves");
    EXPECT_EQ(text->GetText(), "MEM 5 [between moves]");
    app.Step(60);
    EXPECT_EQ(text->GetText(), "MEM 5 [between moves]");
    screen->ShowBattlePhase("");
    EXPECT_EQ(text->GetText(), "MEM 5 []");
}

TEST_F(DebugScreenTest, LateStartsAndStallsMeasureOncePerPeriodWithoutABurst) {
    StartOffGrid();
    app.Step(120);  // two seconds before the overlay is initialised
    screen->Initialize();
    EXPECT_EQ(heapReads, 1);
    StartOffGrid();
    app.Step(29);
    EXPECT_EQ(heapReads, 1);  // the first period runs from Initialize
    app.Step(1);
    EXPECT_EQ(heapReads, 2);
    EXPECT_EQ(screen->CurrentFps(), 62.0f);  // 31 frames with the half frame of the start

    // Three seconds without frames (a hidden window) give one reading, then one per period again.
    world.Time().realtimeSinceStartup += 3.0;
    app.Step(1);
    EXPECT_EQ(heapReads, 3);
    StartOffGrid();
    app.Step(29);
    EXPECT_EQ(heapReads, 3);
    app.Step(1);
    EXPECT_EQ(heapReads, 4);
    EXPECT_EQ(screen->CurrentFps(), 62.0f);
}

TEST_F(DebugScreenTest, BeforeInitializeTheIconSpinsButTheTextStays) {
    app.Step(60);
    EXPECT_NEAR(IconDegrees(), 100.0f, 0.05f);
    EXPECT_EQ(text->GetText(), "FPS {fps} MEM {memheap}");
    EXPECT_EQ(heapReads, 0);
    screen->Initialize();
    app.Step(30);
    EXPECT_NEAR(IconDegrees(), 150.0f, 0.05f);
    EXPECT_NE(text->GetText(), "FPS {fps} MEM {memheap}");
}

TEST_F(DebugScreenTest, IconSpinsWithGameTimeAboutItsOwnZAxis) {
    icon->GetObject().SetLocalRotation(platform::Quat::Euler(0.0f, 0.0f, 30.0f));
    world.Time().timeScale = 0.5f;
    app.Step(60);
    EXPECT_NEAR(IconDegrees(), 80.0f, 0.05f);
    EXPECT_NEAR(icon->GetObject().LocalRotation().EulerAngles().x, 0.0f, 0.01f);
}

TEST_F(DebugScreenTest, EachButtonRaisesOnlyItsOwnEvent) {
    struct Case {
        const char* name;
        platform::Button** button;
        int restarts, skips, resets;
    };
    int restarts = 0, skips = 0, resets = 0;
    screen->RestartScenePressed.Subscribe([&] { ++restarts; });
    screen->SkipLevelPressed.Subscribe([&] { ++skips; });
    screen->SavingResetPressed.Subscribe([&] { ++resets; });

    ui.Click(*restart);  // not attached before Initialize
    EXPECT_EQ(restarts, 0);
    screen->Initialize();
    for (const Case& c :
         {Case{"restart", &restart, 1, 0, 0}, Case{"skip", &skip, 1, 1, 0}, Case{"reset", &reset, 1, 1, 1}}) {
        ui.Click(**c.button);
        EXPECT_EQ(restarts, c.restarts) << c.name;
        EXPECT_EQ(skips, c.skips) << c.name;
        EXPECT_EQ(resets, c.resets) << c.name;
    }
}

TEST_F(DebugScreenTest, InitializingTwiceAttachesEachButtonOnce) {
    screen->Initialize();
    screen->Initialize();
    for (platform::Button* button : {restart, skip, reset}) EXPECT_EQ(button->Clicked.Count(), 1u);
}

TEST_F(DebugScreenTest, DestroyingTheOverlayDetachesItsButtons) {
    // Buttons outside the overlay outlive it.
    platform::Button& outside = ui.AddButton(ui.Canvas(), "Outside", {0.0f, -700.0f});
    test_support::SetField(*screen, "_skipLevelButton", Ref<platform::Button>(&outside));
    screen->Initialize();
    EXPECT_EQ(outside.Clicked.Count(), 1u);
    int skips = 0;
    screen->SkipLevelPressed.Subscribe([&] { ++skips; });
    world.Destroy(screen->GetObject());
    app.Step();
    EXPECT_EQ(outside.Clicked.Count(), 0u);
    // A click still reaches the button, and nothing of the gone overlay.
    int clicks = 0;
    outside.Clicked.Subscribe([&] { ++clicks; });
    ui.Click(outside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(skips, 0);
}

TEST_F(DebugScreenTest, InstallerInitialisesAndReturnsTheScreen) {
    Core::Debugging::DebugScreenInstaller installer;
    EXPECT_THROW(installer.Create(), platform::NullReferenceError);
    installer._debugScreen = screen;
    EXPECT_EQ(&installer.Create(), screen);
    EXPECT_EQ(text->GetText(), "FPS 00.0 MEM 5");
    EXPECT_EQ(restart->Clicked.Count(), 1u);
}

}  // namespace
