/*
 * Checks how the game's content folder is picked. The first test builds a fresh folder tree per
 * case, turns options and surroundings into an ordered list of candidates with Places, checks that
 * list, then passes it to Find and compares the folder that comes back. The second starts the real
 * program on a folder without content and reads its exit code and error text.
 */
#include "app/content_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/siegeball_process.h"
#include "platform/storage/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using app::ContentRoot;
using testsupport::SiegeballProcess;
using testsupport::TempDir;
using testsupport::WriteFile;

// A folder laid out as an installed game: /usr/games/siegeball with its content in
// /usr/share/games/siegeball, and a checkout's assets/ beside it; `withScene` says which of
// them hold the game scene.
struct Layout {
    TempDir root;
    fs::path Executable() const { return root.Path() / "usr/games/siegeball"; }
    fs::path Installed() const { return root.Path() / "usr/share/games/siegeball"; }
    fs::path Checkout() const { return root.Path() / "checkout/assets"; }
    // Serves both --assets and the environment variable, so a result of "named" does not tell
    // which one won; `lookedIn` does.
    fs::path Named() const { return root.Path() / "named"; }
    // An empty JSON object is enough: the search is tested here, and no test loads the scene.
    void GiveScene(const fs::path& folder) const {
        fs::create_directories(folder / "scenes");
        WriteFile(folder / "scenes/game.json", "{}");
    }
};

TEST(ContentRoot, LooksInTheOrderGivenAndTakesTheFirstThatHoldsTheGame) {
    struct Case {
        const char* what;
        bool assetsOption, environment, installed, checkout;
        const char* expected;  // which folder is found; "" for none
        std::vector<std::string> lookedIn;
    };
    const Case cases[] = {
        {"--assets wins over all", true, true, true, true, "named", {"--assets"}},
        {"the environment wins over installed", false, true, true, true, "named", {"$SIEGEBALL_ASSETS"}},
        {"installed before the checkout",
         false,
         false,
         true,
         true,
         "installed",
         {"installed", "source tree"}},
        {"the checkout when nothing is installed",
         false,
         false,
         false,
         true,
         "checkout",
         {"installed", "source tree"}},
        {"nothing anywhere", false, false, false, false, "", {"installed", "source tree"}},
        // A folder named on purpose is never passed over for another one.
        {"an empty --assets is not passed over", true, false, true, true, "", {"--assets"}},
        {"an empty $SIEGEBALL_ASSETS is not passed over", false, true, true, true, "", {"$SIEGEBALL_ASSETS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout layout;
        // Made in each case, so the two "not passed over" cases meet a folder that exists but
        // lacks the scene, not a missing one.
        fs::create_directories(layout.Named());
        if (std::string(c.expected) == "named") layout.GiveScene(layout.Named());
        if (c.installed) layout.GiveScene(layout.Installed());
        if (c.checkout) layout.GiveScene(layout.Checkout());
        app::AppOptions options;
        if (c.assetsOption) options.assetsDir = layout.Named().string();
        ContentRoot::Surroundings around;
        if (c.environment) around.environmentAssets = layout.Named().string();
        // Only a path: no such file is created. The installed folder is not passed in, so Places
        // has to derive it: usr/games/siegeball leads to usr/share/games/siegeball under the same
        // root.
        around.executable = layout.Executable();
        around.sourceAssets = layout.Checkout();

        const std::vector<ContentRoot::Place> places = ContentRoot::Places(options, around);
        std::vector<std::string> reasons;
        for (const auto& place : places) reasons.push_back(place.reason);
        // Compared whole and in order: in the first case the list is --assets alone, though three
        // other sources could serve.
        EXPECT_EQ(reasons, c.lookedIn);
        const auto found = ContentRoot::Find(places);
        const std::string expected = c.expected;
        if (expected.empty()) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        const fs::path want = expected == "named"       ? layout.Named()
                              : expected == "installed" ? layout.Installed()
                                                        : layout.Checkout();
        // Canonical forms, since one folder can be spelled in several ways, for instance through a
        // symlink.
        EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(want));
    }
}

TEST(ContentRoot, EveryCommandWithoutContentNamesWhereItLookedAndFails) {
    TempDir root;
    for (const char* command : {"play", "sim", "validate", "screenshot"}) {
        SCOPED_TRACE(command);
        const fs::path out = root.Path() / (std::string(command) + ".txt");
        const fs::path errors = root.Path() / (std::string(command) + ".err");
        // The root has no scenes/game.json, and a folder given with --assets ends the search, so
        // content elsewhere on the machine can't make the command succeed.
        SiegeballProcess process({"--assets", root.Path().string(), "--no-analytics", command},
                                 SiegeballProcess::Headless(root.Path()), out, errors);
        // Waits for the exit before the error file is read, so that its text is complete.
        EXPECT_EQ(process.Wait(), 1);
        const std::string output = testsupport::ReadFile(errors);
        EXPECT_NE(output.find(std::string("siegeball ") + command + ": no game content found"),
                  std::string::npos)
            << output;
        EXPECT_NE(output.find(root.Path().string() + " (--assets)"), std::string::npos) << output;
    }
}

}  // namespace
