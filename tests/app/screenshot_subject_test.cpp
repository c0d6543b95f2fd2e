/*
 * Runs the screenshot command inside the test process on the shipped content and judges the
 * pictures against each other, with no stored reference images. Shoot() draws one effect or screen
 * after a given number of frames and loads the result; ChangedShare() turns two such pictures into
 * the share of pixels that differ. The tests then ask that an effect changes its stage, that the
 * screens differ pairwise, and that an unknown effect leaves no picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/render/pixel_buffer.h"
#include "platform/render/render_test_scene.h"
#include "platform/storage/temp_dir.h"

namespace {

using testsupport::TempDir;

// Pictures of the game's own screens and effects, drawn from the shipped content the way a
// content author checks them.
class ScreenshotSubjectTest : public platform::test::GlTest {
protected:
    platform::PixelBuffer Shoot(const std::string& option, const std::string& value, int frames) {
        // Successive shots in a test overwrite this one file, so each picture is loaded into
        // memory before Shoot() returns.
        const std::string file = (root.Path() / "shot.png").string();
        std::vector<std::string> args = {
            "siegeball", "--assets", SIEGEBALL_SOURCE_ASSETS, "screenshot", option, value, "--size",
            "90x160",    "--frames", std::to_string(frames),  "--out",      file};
        // The pointers refer to the strings in `args`, which therefore must stay alive and
        // unchanged until RunCommandLine() returns.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        // An ASSERT cannot be used here, because it returns without a value and this method
        // returns a picture.
        EXPECT_EQ(app::RunCommandLine(static_cast<int>(argv.size()), argv.data()), 0)
            << option << " " << value;
        return platform::PixelBuffer::LoadImage(file);
    }

    TempDir root;
};

/// Share of the pixels that differ clearly between two pictures of the same size.
float ChangedShare(const platform::PixelBuffer& a, const platform::PixelBuffer& b) {
    int changed = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const platform::Color p = a.At(x, y), q = b.At(x, y);
            // The comparison yields 0 or 1, which is added to the count. The limit applies to the
            // sum over the three channels: 0.06 on each gives 0.18 and counts, 0.04 on each gives
            // 0.12 and does not.
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.15f;
        }
    }
    // At 90x160 there are 14400 pixels, so a share above 0.001 takes at least 15 changed pixels
    // and one above 0.02 takes more than 288.
    return static_cast<float>(changed) / static_cast<float>(a.width * a.height);
}

TEST_F(ScreenshotSubjectTest, EveryEffectShowsMidPlay) {
    const struct {
        const char* id;
        int frames;
    } cases[] = {{"ArrowHit", 6},
                 {"FireExplosion", 12},
                 {"LargeExplosion", 12},
                 {"PointsRefresh", 12},
                 {"PointBombFireUp", 60},
                 {"BallCollision/Player", 8},
                 {"WarriorSpawn/Player", 12},
                 {"BallCollision/Enemy", 8},
                 {"WarriorSpawn/Enemy", 12}};
    for (const auto& effect : cases) {
        // Particles show from the frame after the effect starts: the first frame is the bare stage.
        const platform::PixelBuffer before = Shoot("--effect", effect.id, 1);
        const platform::PixelBuffer during = Shoot("--effect", effect.id, effect.frames);
        // The ball puffs are the smallest: a little over a tenth of a percent of this small picture.
        EXPECT_GT(ChangedShare(before, during), 0.001f) << effect.id;
    }
}

TEST_F(ScreenshotSubjectTest, EachScreenLooksUnlikeTheOthers) {
    const std::vector<std::string> names = {"game", "win", "fail", "loading", "debug"};
    std::vector<platform::PixelBuffer> shots;
    for (const std::string& name : names) shots.push_back(Shoot("--screen", name, 40));
    for (size_t i = 0; i < names.size(); ++i) {
        // Starting at i + 1 compares each pair once and no screen with itself: ten comparisons for
        // five screens.
        for (size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_GT(ChangedShare(shots[i], shots[j]), 0.02f) << names[i] << " and " << names[j];
        }
    }
}

TEST_F(ScreenshotSubjectTest, UnknownEffectFailsWithoutAPicture) {
    // The command is run directly, not through Shoot(), which expects status 0 and loads a
    // picture.
    std::vector<std::string> args = {"siegeball",
                                     "--assets",
                                     SIEGEBALL_SOURCE_ASSETS,
                                     "screenshot",
                                     "--effect",
                                     "NoSuchEffect",
                                     "--out",
                                     (root.Path() / "none.png").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // Capture has to begin before the command runs; fetching the text below also ends it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunCommandLine(static_cast<int>(argv.size()), argv.data()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("NoSuchEffect"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "none.png"));
}

}  // namespace
