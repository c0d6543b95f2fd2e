// scripts/balance-report on the real output of `siegeball sim`, and on files that are not.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/siegeball_process.h"
#include "platform/storage/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Takes the folder that holds the assets folder as the root: /repo/assets leads to
// /repo/scripts/balance-report. The macro must not end in a slash, or parent_path would only strip
// that.
const fs::path kScript = fs::path(SIEGEBALL_SOURCE_ASSETS).parent_path() / "scripts" / "balance-report";

/// Runs the report on `lines` into `out`; its exit status, and what it printed in `output`.
int Report(const fs::path& lines, const fs::path& out, std::string& output) {
    // The single quotes keep spaces in a path from splitting it into several arguments, so no path
    // may contain a single quote.
    std::string command = "'";
    command.append(kScript.string()).append("' '").append(lines.string()).append("' --out '");
    command.append(out.string()).append("' 2>&1");
    FILE* pipe = ::popen(command.c_str(), "r");
    // No exit status is negative, so -1 stands apart for a run that could not start or did not
    // exit normally.
    if (pipe == nullptr) return -1;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BalanceReport, TablesAndDrawsASimRun) {
    testsupport::TempDir dir;
    testsupport::SiegeballProcess sim({"sim", "--levels", "1-2", "--seeds", "3", "--jobs", "3"},
                                      {{"XDG_STATE_HOME", (dir / "state").string()}}, dir / "lines.jsonl");
    // The run must have ended before its lines are counted and the report reads them.
    ASSERT_EQ(sim.Wait(), 0) << sim.Output();
    const std::string lines = sim.Output();
    // Indexed by level directly, so entry 0 stays unused.
    int won[3] = {0, 0, 0};
    for (std::size_t at = 0; (at = lines.find("{\"level\": ", at)) != std::string::npos; ++at) {
        // The searched text is 10 characters long, so the digit follows at offset 10. This reads
        // one digit, enough for levels 1 and 2.
        const int level = lines[at + 10] - '0';
        const std::size_t end = lines.find('\n', at);
        if (lines.substr(at, end - at).find("\"outcome\": \"won\"") != std::string::npos) ++won[level];
    }

    std::string output;
    ASSERT_EQ(Report(dir / "lines.jsonl", dir / "report", output), 0) << output;
    const std::string table = testsupport::ReadFile(dir / "report" / "balance.md");
    for (int level = 1; level <= 2; ++level) {
        // With 2 wins at level 1 this is "| 1 | 3 | 2 | ", where 3 is the number of seeds.
        const std::string row = "| " + std::to_string(level) + " | 3 | " + std::to_string(won[level]) + " | ";
        EXPECT_NE(table.find(row), std::string::npos) << row << " not in\n" << table;
    }
    EXPECT_NE(table.find("rank correlation of level and win rate"), std::string::npos) << table;
    const std::string png = testsupport::ReadFile(dir / "report" / "balance.png");
    // Stops on a short file, since substr(1, 3) throws on an empty string.
    ASSERT_GT(png.size(), 1000u);
    // A PNG signature has these letters after its first byte.
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST(BalanceReport, RefusesWhatIsNotSimOutputAndWritesNothing) {
    testsupport::TempDir dir;
    const std::map<std::string, std::string> files = {
        {"empty.jsonl", ""},
        {"prose.jsonl", "# Siegeball\n"},
        {"array.jsonl", "[1, 2]\n"},
        {"no_outcome.jsonl", R"({"level": 1, "seed": 1, "bot": "aimer", "turns": 3, "game_seconds": 40.0})"},
        {"odd_outcome.jsonl",
         R"({"level": 1, "seed": 1, "bot": "aimer", "outcome": "draw", "turns": 3, "game_seconds": 40.0})"},
        {"text_level.jsonl",
         R"({"level": "1", "seed": 1, "bot": "aimer", "outcome": "won", "turns": 3, "game_seconds": 40.0})"},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        testsupport::WriteFile(dir / name, text);
        std::string output;
        // Exactly 1 is required, so a script the shell cannot find, which gives 127, does not pass
        // as a refusal.
        EXPECT_EQ(Report(dir / name, dir / ("out-" + name), output), 1) << output;
        EXPECT_NE(output.find("not the output of `siegeball sim`"), std::string::npos) << output;
        EXPECT_NE(output.find(name), std::string::npos) << output;
        // Each input has its own output folder, so one that appears can be traced to its case.
        EXPECT_FALSE(fs::exists(dir / ("out-" + name)));
    }
}

}  // namespace
