#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/render/pixel_buffer.h"
#include "platform/render/render_test_scene.h"
#include "platform/storage/temp_dir.h"

namespace {

using testsupport::TempDir;

// A red box under a blue sky, a sun and a white title, as content authors write it. The camera
// looks at the box, so that it fills the middle of the picture.
constexpr const char* kSetObjects = R"(
    {"name": "Environment", "components": [{"type": "RenderEnvironment", "fields":
        {"skyTop": [0, 0, 1], "skyHorizon": [0, 0, 1], "skyBottom": [0, 0, 1]}}]},
    {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light"}]},
    {"name": "Box", "position": [0, 0.5, 0], "components": [{"type": "MeshRenderer", "fields":
        {"mesh": "Box", "color": [1, 0, 0]}}]},
    {"name": "Camera", "position": [0, 3, -6], "rotation": [22.6, 0, 0], "components": [{"type": "Camera",
        "fields": {"isMain": true}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UIElement"}], "children": [
        {"name": "Title", "components": [
            {"type": "UIElement", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                             "anchoredPosition": [0, -200], "sizeDelta": [1000, 300]}},
            {"type": "Text", "fields": {"text": "HELLO", "fontSize": 200, "bold": true, "color": [1, 1, 1]}}]}]}
)";

class ScreenshotCommandTest : public platform::test::GlTest {
protected:
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root.Path() / path).parent_path());
        std::ofstream(root.Path() / path) << text;
    }

    int Run(const std::string& scene) {
        std::vector<std::string> args = {
            "siegeball", "--assets", root.Path().string(), "screenshot", "--scene", scene,
            "--size",    "90x160",   "--frames",           "3",          "--out",   out.string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return app::RunCommandLine(static_cast<int>(argv.size()), argv.data());
    }

    TempDir root;
    std::filesystem::path out = root.Path() / "shot.png";
};

void ExpectTheSet(const platform::PixelBuffer& image) {
    ASSERT_EQ(image.width, 90);
    ASSERT_EQ(image.height, 160);
    const platform::Color sky = image.At(5, 157);
    EXPECT_GT(sky.b, 0.95f);
    EXPECT_LT(sky.r + sky.g, 0.1f);
    const platform::Color box = image.At(45, 80);
    EXPECT_GT(box.r, 0.5f);
    EXPECT_LT(box.g, 0.2f);
    int white = 0;  // the title's letters over the sky
    for (int y = 120; y < 160; ++y) {
        for (int x = 0; x < 90; ++x) white += image.At(x, y).r > 0.7f && image.At(x, y).g > 0.7f;
    }
    EXPECT_GT(white, 30);
}

TEST_F(ScreenshotCommandTest, DrawsAnAuthoredScene) {
    Write("scenes/set.json",
          std::string(R"({"type": "scene", "name": "Set", "objects": [)") + kSetObjects + "]}");
    ASSERT_EQ(Run("scenes/set.json"), 0);
    ExpectTheSet(platform::PixelBuffer::LoadImage(out.string()));
}

TEST_F(ScreenshotCommandTest, DrawsAnAuthoredTemplate) {
    Write("templates/set.json",
          std::string(R"({"type": "template", "root": {"name": "Set", "children": [)") + kSetObjects + "]}}");
    ASSERT_EQ(Run("templates/set.json"), 0);
    ExpectTheSet(platform::PixelBuffer::LoadImage(out.string()));
}

TEST_F(ScreenshotCommandTest, BrokenOrMissingContentFailsWithoutAPicture) {
    Write("scenes/broken.json",
          R"({"type": "scene", "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    Write("data/numbers.json", R"({"type": "data", "record": "Nope", "fields": {}})");
    for (const char* scene : {"scenes/broken.json", "scenes/missing.json", "data/numbers.json"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run(scene), 1) << scene;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(scene), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(out)) << scene;
    }
}

// `--out` naming a folder is told in words before anything is drawn, and the folder is kept.
TEST_F(ScreenshotCommandTest, OutIntoAFolderIsToldInWords) {
    Write("scenes/set.json",
          std::string(R"({"type": "scene", "name": "Set", "objects": [)") + kSetObjects + "]}");
    out = root.Path() / "pictures";
    std::filesystem::create_directories(out);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run("scenes/set.json"), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(out.string() + " is a folder; name the PNG file to write"), std::string::npos)
        << said;
    EXPECT_EQ(said.find("filesystem error"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(out));
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

/// Pixels of the aiming arc's warm yellow in the sky between the bastions (rows 22-50 % of the
/// height from the bottom, where nothing else is yellow), in the columns `left`..`right` (shares
/// of the width).
int ArcPixels(const platform::PixelBuffer& image, float left, float right) {
    int count = 0;
    for (int y = static_cast<int>(0.22f * image.height); y < image.height / 2; ++y) {
        for (int x = static_cast<int>(left * image.width); x < static_cast<int>(right * image.width); ++x) {
            const platform::Color c = image.At(x, y);
            count += c.r > 0.85f && c.g > 0.7f && c.b < 0.4f;
        }
    }
    return count;
}

/// Draws `phase` of the first move of the shipped game's first level, as the bot plays it.
platform::PixelBuffer DrawPhase(const TempDir& root, const std::filesystem::path& out,
                                const std::string& phase) {
    std::vector<std::string> args = {
        "siegeball", "--data-dir", root.Path().string(), "--no-analytics", "--seed", "2",
        "--level",   "0",          "screenshot",         "--phase",        phase,    "--size",
        "180x320",   "--out",      out.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    EXPECT_EQ(app::RunCommandLine(static_cast<int>(argv.size()), argv.data()), 0);
    return platform::PixelBuffer::LoadImage(out.string());
}

TEST_F(ScreenshotCommandTest, TheLauncherPhaseIsThePlayersFirstThrowNotTheEnemys) {
    const platform::PixelBuffer image = DrawPhase(root, out, "launcher");
    ASSERT_EQ(image.height, 320);
    // The ball in the slingshot, a third of the way down the middle: the player's is blue, the
    // enemy's red (the slingshot's bands are red too, but thin).
    int blue = 0, red = 0;
    for (int y = 320 - 135; y < 320 - 80; ++y) {
        for (int x = 70; x < 110; ++x) {
            const platform::Color c = image.At(x, y);
            blue += c.b > 0.6f && c.r < 0.3f;
            red += c.r > 0.6f && c.g < 0.3f && c.b < 0.3f;
        }
    }
    EXPECT_GT(blue, 20);
    EXPECT_LT(red, blue / 2);
}

TEST_F(ScreenshotCommandTest, TheAimPhaseIsDrawnWhileTheBotHoldsItsDragAndTheArcShows) {
    const platform::PixelBuffer image = DrawPhase(root, out, "aim");
    // The arc climbs from one bastion and comes down at the other: a band across the sky.
    EXPECT_GT(ArcPixels(image, 0.0f, 0.5f), 60) << "rising from the player's bastion";
    EXPECT_GT(ArcPixels(image, 0.5f, 1.0f), 60) << "coming down at the enemy's";
}

}  // namespace
