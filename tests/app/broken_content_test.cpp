#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/siegeball_process.h"
#include "platform/storage/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::SiegeballProcess;
using testsupport::TempDir;
using testsupport::WriteFile;

// The shipped content with one fault planted in the first level: a box collider's size that
// is not a vector. Every command that meets it says which file, where and what, and fails.
class BrokenContentTest : public ::testing::Test {
protected:
    BrokenContentTest() {
        fs::copy(SIEGEBALL_SOURCE_ASSETS, broken, fs::copy_options::recursive);
        const fs::path level = broken / "scenes/levels/level_01.json";
        std::string text = ReadFile(level);
        const std::size_t at = text.find(R"("size": [1, 1, 1])");
        EXPECT_NE(at, std::string::npos);
        WriteFile(level, text.replace(at, 17, R"("size": "big")"));
        fs::create_directories(empty);
        WriteFile(empty / "notes.txt", "no game here");
    }

    struct Ran {
        int status;
        std::string out;
        std::string err;
    };
    /// Headless, or with `videoDriver` "offscreen" in a window of SDL's offscreen driver.
    Ran Run(const std::vector<std::string>& args, const std::string& videoDriver = "") {
        const std::string n = std::to_string(++runs_);
        std::map<std::string, std::string> env = SiegeballProcess::Headless(root.Path());
        env["SDL_VIDEODRIVER"] = videoDriver;
        SiegeballProcess process(args, env, root / ("out-" + n), root / ("err-" + n));
        const int status = process.Wait();
        return {status, process.Output(), process.Errors()};
    }

    TempDir root;
    fs::path broken = root / "broken";
    fs::path empty = root / "empty";
    int runs_ = 0;
};

constexpr const char* kFault =
    "scenes/levels/level_01.json:/objects/0/components/0/fields/size: expected Vec3 as [x, y, z]";

TEST_F(BrokenContentTest, ABattleThatCannotStartIsAnErrorNamingFilePointerAndMessage) {
    const Ran sim =
        Run({"--no-analytics", "--assets", broken.string(), "sim", "--levels", "1", "--jobs", "1"});
    EXPECT_EQ(sim.status, 1);
    EXPECT_NE(sim.out.find(R"("outcome": "error")"), std::string::npos) << sim.out;
    EXPECT_NE(sim.out.find(std::string(R"("error": ")") + kFault), std::string::npos) << sim.out;
    EXPECT_EQ(sim.out.find(R"("game_seconds": 1800)"), std::string::npos) << sim.out;

    const Ran play =
        Run({"--no-analytics", "--assets", broken.string(), "--level", "0", "play", "--frames", "300"});
    EXPECT_EQ(play.status, 1);
    EXPECT_NE(play.err.find(std::string("siegeball play: ") + kFault), std::string::npos) << play.err;

    // The window stops at once rather than showing the loading screen until it is closed.
    const Ran window = Run({"--no-analytics", "--assets", broken.string(), "--level", "0", "play", "--mute",
                            "--frames", "2000", "--timing"},
                           "offscreen");
    EXPECT_EQ(window.status, 1);
    EXPECT_NE(window.err.find(std::string("siegeball play: ") + kFault), std::string::npos) << window.err;
    const std::size_t summary = window.err.find("timing: ");
    const std::size_t frames = window.err.find(" frames: median", summary);
    ASSERT_NE(frames, std::string::npos) << window.err;
    const std::size_t count = window.err.rfind("timing: ", frames) + 8;
    EXPECT_LT(std::stol(window.err.substr(count, frames - count)), 60) << window.err;
}

// A content root that is no folder, or a folder with no game in it: `play`, `sim` and
// `validate` each fail with status 1 and say where they looked, headless `play` as the windowed
// one does (not by abort).
TEST_F(BrokenContentTest, NoContentRootOrNoGameSceneFailsWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string said;
        int status = 1;
    };
    const std::string missing = (root / "missing").string();
    const std::string notFound = ": no game content found: none of these folders holds scenes/game.json";
    const std::vector<Case> cases = {
        {{"--assets", missing, "play", "--frames", "5"}, "siegeball play" + notFound},
        {{"--assets", empty.string(), "play", "--frames", "5"}, "siegeball play" + notFound},
        {{"--assets", empty.string(), "sim", "--levels", "1"}, "siegeball sim" + notFound},
        {{"--assets", empty.string(), "validate"}, "siegeball validate" + notFound},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--no-analytics"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Ran ran = Run(args);
        EXPECT_EQ(ran.status, c.status) << c.said << "\n" << ran.err;
        EXPECT_NE(ran.err.find(c.said), std::string::npos) << ran.err;
        EXPECT_NE(ran.err.find(c.args[1] + " (--assets)"), std::string::npos) << ran.err;
    }
}

}  // namespace
