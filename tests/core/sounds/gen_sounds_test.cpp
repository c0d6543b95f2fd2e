/*
 * Runs the gen-sounds script as a child process and judges it by its exit code, its output and the
 * files it leaves behind. The script works on copies in a temporary tree, so the committed clips
 * are only read. Comparing the folder's contents before and after a run shows whether it wrote
 * anything.
 */
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/storage/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The macro has to name the assets folder without a trailing slash; with one, parent_path() would
// strip just the slash and stay inside assets.
const fs::path kSource = fs::path(SIEGEBALL_SOURCE_ASSETS).parent_path();

struct ScriptRun {
    int status = -1;
    std::string output;
};

// Error output is folded into the same pipe so that failure messages show it. The status stays -1
// if the pipe cannot be opened or the shell does not exit normally.
ScriptRun RunScript(const fs::path& script, const std::string& args) {
    ScriptRun run;
    FILE* pipe = ::popen((script.string() + " " + args + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int status = ::pclose(pipe);
    // pclose returns a packed wait status, in which exit code 1 typically arrives as 256, so it
    // has to be unpacked before comparing.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Maps relative path to bytes, so an added, missing or altered file makes two results differ; a
// rewrite with identical bytes does not.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] = Read(entry.path());
    }
    return files;
}

// The script that makes the clips, run on a copy of the tree: it agrees with the committed
// clips, names the one that differs without writing anything, refuses what it does not know,
// and writes the clip back as it was.
TEST(GenSounds, CheckNamesTheClipThatDiffersAndWritesNothing) {
    testsupport::TempDir tree;
    fs::create_directories(tree / "scripts");
    fs::copy_file(kSource / "scripts/gen-sounds", tree / "scripts/gen-sounds");
    fs::create_directories(tree / "assets");
    fs::copy(kSource / "assets/sounds", tree / "assets/sounds", fs::copy_options::recursive);
    const fs::path script = tree / "scripts/gen-sounds";
    const fs::path sounds = tree / "assets/sounds";
    const std::string committed = Read(sounds / "gate_copy.wav");

    const ScriptRun clean = RunScript(script, "--check");
    ASSERT_EQ(clean.status, 0) << clean.output;

    // The temporary stream closes at the end of this statement, so the extra byte is on disk
    // before Contents reads the folder.
    std::ofstream(sounds / "gate_copy.wav", std::ios::binary | std::ios::app) << "x";
    const std::map<std::string, std::string> before = Contents(sounds);
    const ScriptRun changed = RunScript(script, "--check");
    EXPECT_EQ(changed.status, 1) << changed.output;
    EXPECT_NE(changed.output.find("sounds/gate_copy.wav"), std::string::npos) << changed.output;
    EXPECT_EQ(Contents(sounds), before);

    // Exit code 1 means a clip differs, so a misspelt option must fail with another code and must
    // not fall through to writing.
    const ScriptRun unknown = RunScript(script, "--chek");
    EXPECT_NE(unknown.status, 0);
    EXPECT_NE(unknown.status, 1) << "not taken for a difference";
    EXPECT_EQ(Contents(sounds), before);

    const ScriptRun write = RunScript(script, "");
    EXPECT_EQ(write.status, 0) << write.output;
    EXPECT_EQ(Read(sounds / "gate_copy.wav"), committed);
}

TEST(GenSounds, TheShippedClipsTakeLessThanThreeMegabytes) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "assets/sounds")) {
        if (entry.is_regular_file()) bytes += entry.file_size();
    }
    // Without this lower bound an empty folder would pass the size limit.
    EXPECT_GT(bytes, 0u);
    EXPECT_LT(bytes, 3u * 1024u * 1024u);
}

}  // namespace
