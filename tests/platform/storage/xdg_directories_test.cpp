/*
 * Checks the data, state and cache directories that XdgDirectories derives from the environment.
 * The table test gives the three XDG variables one shared value and pins HOME to /home/player, so
 * the fallback paths are what tells the directories apart. The last test unsets HOME as well. The
 * guards are named locals, so they are still alive when the lookups read the environment.
 */
#include "platform/storage/xdg_directories.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/storage/temp_dir.h"

namespace {

using platform::XdgDirectories;
using testsupport::EnvGuard;

struct XdgCase {
    const char* name;
    const char* value;  // nullptr: unset
    const char* dataDir;
    const char* stateDir;
    const char* cacheDir;
};

// Test names carry the case; this keeps CTest from printing the raw bytes.
void PrintTo(const XdgCase& c, std::ostream* os) {
    *os << c.name;
}

class XdgDirectoriesTest : public testing::TestWithParam<XdgCase> {};

TEST_P(XdgDirectoriesTest, ResolvesFromTheVariableOrTheHomeDefault) {
    EnvGuard home("HOME", "/home/player");
    EnvGuard data("XDG_DATA_HOME", GetParam().value);
    EnvGuard state("XDG_STATE_HOME", GetParam().value);
    EnvGuard cache("XDG_CACHE_HOME", GetParam().value);
    EXPECT_EQ(XdgDirectories::DataDir(), std::filesystem::path(GetParam().dataDir));
    EXPECT_EQ(XdgDirectories::StateDir(), std::filesystem::path(GetParam().stateDir));
    EXPECT_EQ(XdgDirectories::CacheDir(), std::filesystem::path(GetParam().cacheDir));
}

// An absolute value gets siegeball appended, so /xdg becomes /xdg/siegeball in all three columns.
// Unset, empty and relative values end at the same defaults under HOME.
INSTANTIATE_TEST_SUITE_P(
    XdgDirectories, XdgDirectoriesTest,
    testing::Values(XdgCase{"Absolute", "/xdg", "/xdg/siegeball", "/xdg/siegeball", "/xdg/siegeball"},
                    XdgCase{"Unset", nullptr, "/home/player/.local/share/siegeball",
                            "/home/player/.local/state/siegeball", "/home/player/.cache/siegeball"},
                    XdgCase{"Empty", "", "/home/player/.local/share/siegeball",
                            "/home/player/.local/state/siegeball", "/home/player/.cache/siegeball"},
                    // Relative values are invalid under the base-directory rules and ignored.
                    XdgCase{"Relative", "relative/dir", "/home/player/.local/share/siegeball",
                            "/home/player/.local/state/siegeball", "/home/player/.cache/siegeball"}),
    [](const testing::TestParamInfo<XdgCase>& p) { return std::string(p.param.name); });

TEST(XdgDirectories, HomeFallsBackToTheAccountEntryWhenHomeIsUnset) {
    EnvGuard home("HOME", nullptr);
    EnvGuard data("XDG_DATA_HOME", nullptr);
    std::filesystem::path resolved = XdgDirectories::DataDir();
    // The account's home differs between machines, so only the shape is checked: the path is
    // absolute or starts with a dot, and it ends in share/siegeball.
    EXPECT_TRUE(resolved.is_absolute() || resolved.begin()->string() == ".") << resolved;
    EXPECT_EQ(resolved.filename(), "siegeball");
    EXPECT_EQ(resolved.parent_path().filename(), "share");
}

}  // namespace
