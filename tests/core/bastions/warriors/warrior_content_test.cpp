/*
 * Checks the game's content files with the content library, first as shipped and then with one
 * deliberate mistake each. A broken case copies the asset tree to a temporary folder, edits one
 * field there, has the library check that one file, and searches the joined fault text for the
 * file's path and the field's name. The source assets themselves are read but not written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/content/content_fault.h"
#include "platform/content/content_library.h"

namespace {

namespace fs = std::filesystem;

/// A copy of the shipped content in a temporary folder, where one file can be broken.
class ContentCopy {
public:
    ContentCopy() {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to sit in a
        // named, mutable string.
        std::string pattern = (fs::temp_directory_path() / "siegeball-warriors-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::copy(SIEGEBALL_SOURCE_ASSETS, root_, fs::copy_options::recursive);
    }
    ~ContentCopy() {
        // The error-code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    /// Replaces the one occurrence of `from` in the file by `to`.
    void Edit(const std::string& path, const std::string& from, const std::string& to) const {
        std::ifstream in(root_ / path);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find(from);
        // A failed ASSERT leaves just this function; the calling test runs on with the unedited
        // file.
        ASSERT_NE(at, std::string::npos) << from;
        // Searching from at + 1 finds a second match even where it overlaps the first, so an
        // ambiguous `from` is refused before anything is written.
        ASSERT_EQ(s.find(from, at + 1), std::string::npos) << from;
        s.replace(at, from.size(), to);
        std::ofstream(root_ / path) << s;
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

// Returns one line per fault, or an empty string when there are none. Each call builds its own
// library for the given root.
std::string Faults(const fs::path& root, const std::string& path) {
    platform::ContentLibrary library(root);
    platform::ContentFaults faults;
    library.Check(path, faults);
    std::string all;
    for (const auto& fault : faults) all += fault.ToString() + "\n";
    return all;
}

TEST(WarriorContent, ShippedWarriorsArrowsAndScreenAreClean) {
    for (const char* path :
         {"templates/warriors/player/archer.json", "templates/warriors/enemy/big_archer.json",
          "templates/warriors/player/explosive_barrel.json", "templates/arrows/heavy_explosive_arrow.json",
          "templates/warriors/ragdolls/enemy_archer_ragdoll.json", "ui/game_screen.json"}) {
        EXPECT_EQ(Faults(SIEGEBALL_SOURCE_ASSETS, path), "") << path;
    }
}

TEST(WarriorContent, BrokenWarriorAndArrowTemplatesAreReportedWithTheirFileAndField) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;  // part of the report
    };
    // The first two cases take a reference out together with its comma, which keeps the JSON well
    // formed; the other three turn a number negative. Each `from` has to match the file's text
    // exactly, line breaks and indentation included.
    const Case cases[] = {
        {"templates/arrows/arrow.json", R"("_collider": {"ref": "root"},)", "", "_collider"},
        {"templates/warriors/player/archer.json", R"("_destroyOnDeathTime": 3,
          "_selfFeeder": {"ref": "root"})",
         R"("_destroyOnDeathTime": 3)", "_selfFeeder"},
        {"templates/warriors/enemy/explosive_barrel.json", R"("_explosionOnArrowDelay": 1,)",
         R"("_explosionOnArrowDelay": -1,)", "/fields/_explosionOnArrowDelay"},
        {"templates/warriors/player/big_archer.json", R"("_stopAttackDelayRange": [1, 1.5],)",
         R"("_stopAttackDelayRange": [1, -1.5],)", "/fields/_stopAttackDelayRange"},
        {"templates/arrows/explosive_arrow.json", R"("_explosionRadius": 3)", R"("_explosionRadius": -3)",
         "/fields/_explosionRadius"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ContentCopy copy;
        copy.Edit(c.file, c.from, c.to);
        const std::string faults = Faults(copy.Root(), c.file);
        EXPECT_NE(faults.find(c.file), std::string::npos) << faults;
        EXPECT_NE(faults.find(c.expected), std::string::npos) << faults;
    }
}

}  // namespace
