// Every content generator (scripts/gen-*) checks the shipped content without writing: its
// `--check` passes on the files as shipped, fails naming a file that was edited by hand, and
// leaves that edit (and every other file) as it found it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/storage/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRepo = fs::path(SIEGEBALL_SOURCE_ASSETS).parent_path();

struct GeneratorRun {
    int status = -1;
    std::string output;
};

/// Runs a generator with `argument`, its standard output and error together.
GeneratorRun Generate(const fs::path& script, const std::string& argument) {
    std::string command = "'";
    command.append(script.string()).append("' ").append(argument).append(" 2>&1");
    GeneratorRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<fs::path> Generators(const fs::path& repo) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(repo / "scripts")) {
        if (entry.is_regular_file() && entry.path().filename().string().rfind("gen-", 0) == 0)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

/// Every file under `folder` by its path relative to it, with its contents.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = testsupport::ReadFile(entry.path());
    }
    return files;
}

/// Every file under `folder` by its path relative to it, with its last write time.
std::map<std::string, fs::file_time_type> Stamps(const fs::path& folder) {
    std::map<std::string, fs::file_time_type> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = entry.last_write_time();
    }
    return files;
}

TEST(ContentGenerators, EveryGeneratorChecksTheShippedContentAndRefusesWhatItDoesNotKnow) {
    const std::vector<fs::path> generators = Generators(kRepo);
    ASSERT_GE(generators.size(), 4u);
    for (const fs::path& script : generators) {
        SCOPED_TRACE(script.filename().string());
        const GeneratorRun check = Generate(script, "--check");
        EXPECT_EQ(check.status, 0) << check.output;
        const GeneratorRun unknown = Generate(script, "--chek");
        EXPECT_NE(unknown.status, 0) << unknown.output;
        EXPECT_NE(unknown.output.find("--chek"), std::string::npos) << unknown.output;
    }
}

// In a copy of the scripts and the content: each generator's write run shows which files it
// owns; one of them edited by hand makes its `--check` fail naming that file, and the check
// writes nothing, so the edit is still there afterwards.
TEST(ContentGenerators, CheckNamesAHandEditedFileAndKeepsTheEdit) {
    testsupport::TempDir copy;
    fs::copy(kRepo / "scripts", copy / "scripts", fs::copy_options::recursive);
    fs::copy(kRepo / "assets", copy / "assets", fs::copy_options::recursive);
    const fs::path assets = copy / "assets";
    for (const fs::path& script : Generators(copy.Path())) {
        SCOPED_TRACE(script.filename().string());
        const auto before = Stamps(assets);
        const auto contents = Snapshot(assets);
        const GeneratorRun written = Generate(script, "");
        ASSERT_EQ(written.status, 0) << written.output;
        ASSERT_EQ(Snapshot(assets), contents) << "a write run changed the shipped content";
        std::string owned;
        for (const auto& [path, stamp] : Stamps(assets)) {
            if (before.count(path) == 0 || before.at(path) != stamp) owned = path;
        }
        ASSERT_FALSE(owned.empty()) << "the generator wrote no file under assets/";

        const std::string edited = contents.at(owned) + " ";
        testsupport::WriteFile(assets / owned, edited);
        const auto stamps = Stamps(assets);
        const GeneratorRun check = Generate(script, "--check");
        EXPECT_EQ(check.status, 1) << check.output;
        EXPECT_NE(check.output.find(owned), std::string::npos) << owned << " not named in:\n" << check.output;
        EXPECT_EQ(testsupport::ReadFile(assets / owned), edited);
        EXPECT_EQ(Stamps(assets), stamps) << "--check wrote a file";
        testsupport::WriteFile(assets / owned, contents.at(owned));
    }
}

}  // namespace
