/*
 * Runs app::ValidateContent over temporary copies of content trees and checks its status, its list
 * of faults and its summary. A test makes a ContentCopy, plants faults in it with Replace, Write
 * or a plain removal, and only then calls Validate, which gathers the status and both output
 * streams into one Validation. A fault line is matched by its start, the file and JSON pointer,
 * and in some tests by a piece of its message too, so the order of the lines does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/validate_command.h"

namespace {

namespace fs = std::filesystem;

// A copy of the good content fixtures in a fresh folder, to plant faults in.
class ContentCopy {
public:
    // mkdtemp fills in the X's in place, so it needs the string's own writable buffer. The tree
    // goes one level below the fresh folder: a content path that climbs one step out of root_
    // still lands in base_, not among unrelated files.
    explicit ContentCopy(const fs::path& source = fs::path(SIEGEBALL_TEST_DATA) / "content/good") {
        std::string pattern = (fs::temp_directory_path() / "siegeball-validate-XXXXXX").string();
        base_ = mkdtemp(pattern.data());
        root_ = base_ / "assets";
        fs::copy(source, root_, fs::copy_options::recursive);
    }
    ~ContentCopy() {
        // With an error_code, remove_all reports a filesystem failure there instead of throwing;
        // an exception leaving this destructor would end the whole test run.
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }
    const fs::path& Root() const { return root_; }

    void Write(const std::string& path, const std::string& text) const {
        std::ofstream(root_ / path) << text;
    }
    /// Replaces the one occurrence of `from` in the file at `path`.
    void Replace(const std::string& path, const std::string& from, const std::string& to) const {
        std::ifstream in(root_ / path);
        // The extra parentheses keep this from being parsed as a function declaration. The whole
        // text is in memory before Write truncates the same file.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find(from);
        // ASSERT leaves only Replace, not the calling test: the file then stays unchanged and the
        // test runs on, already marked as failed.
        ASSERT_NE(at, std::string::npos) << from << " not in " << path;
        ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from << " twice in " << path;
        Write(path, text.replace(at, from.size(), to));
    }

private:
    fs::path base_;
    fs::path root_;
};

// A closing newline adds no entry and empty text gives none at all. A blank line in between does
// count, and would upset the tests that compare the number of lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Validation {
    int status = -1;
    std::string out;
    std::string summary;
};

Validation Validate(const fs::path& root) {
    std::ostringstream out;
    std::ostringstream summary;
    Validation v;
    v.status = app::ValidateContent(root, out, summary);
    v.out = out.str();
    v.summary = summary.str();
    return v;
}

TEST(ValidateCommand, SoundContentPassesSilently) {
    ContentCopy content;
    const Validation v = Validate(content.Root());
    EXPECT_EQ(v.status, 0) << v.out;
    EXPECT_EQ(v.out, "");
    EXPECT_NE(v.summary.find("9 files"), std::string::npos) << v.summary;
    EXPECT_NE(v.summary.find("0 faults"), std::string::npos) << v.summary;
}

TEST(ValidateCommand, ListsEveryPlantedFaultOnceAsFilePointerMessage) {
    ContentCopy content;
    content.Replace("templates/crate.json", R"("mass": 5,)", R"("mass": "heavy",)");
    content.Replace("scenes/level.json", R"({"ref": "goal"})", R"({"ref": "nowhere"})");
    content.Replace("scenes/small.json", "ContentTestProbe", "NoSuchThing");
    content.Replace("data/team.json", R"("title": "Reds",)", R"("title": "Reds", "captain": 1,)");
    content.Replace("templates/squad_variant.json", R"("templates/squad.json")", R"("../squad.json")");
    // The text ends where the value of name should begin, so the fault is expected at /root/name,
    // the point the parser had reached.
    content.Write("templates/broken.json", R"({"type": "template", "root": {"name": )");

    const Validation v = Validate(content.Root());
    EXPECT_EQ(v.status, 1);
    // The 9 files of the good fixtures plus broken.json: a file that cannot be parsed is counted
    // all the same.
    EXPECT_NE(v.summary.find("10 files"), std::string::npos) << v.summary;
    struct Expected {
        const char* location;
        const char* message;
    };
    // Each location ends in a colon and a space, so the pointer must match to its end:
    // /fields/mass/0 would not fit the first row.
    const Expected expected[] = {
        {"templates/crate.json:/root/components/0/fields/mass: ", "expected a number"},
        {"scenes/level.json:/objects/0/components/0/fields/target/ref: ", "'nowhere'"},
        {"scenes/small.json:/objects/0/components/0/type: ", "unknown component type 'NoSuchThing'"},
        {"data/team.json:/fields/captain: ", "unknown field 'captain'"},
        {"templates/squad_variant.json:/root/instance: ", "leaves the content root"},
        {"templates/broken.json:/root/name: ", "malformed JSON"},
    };
    const std::vector<std::string> lines = Lines(v.out);
    // crate.json is instanced by four other files; its fault is still listed once.
    EXPECT_EQ(lines.size(), std::size(expected)) << v.out;
    for (const Expected& e : expected) {
        // rfind from position 0 can only match at the start of the line. With six lines and six
        // distinct locations, finding every row leaves no line unexplained.
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(e.location, 0) == 0 && line.find(e.message) != std::string::npos;
        });
        EXPECT_NE(found, lines.end()) << e.location << "... " << e.message << " missing from\n" << v.out;
    }
}

TEST(ValidateCommand, ShippedContentPassesAndFaultsPlantedInItAreListed) {
    ContentCopy content(SIEGEBALL_SOURCE_ASSETS);
    const Validation clean = Validate(content.Root());
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_EQ(clean.out, "");

    content.Replace("templates/fx/arrow_hit.json", R"("_id": "ArrowHit")",
                    R"("_id": "ArrowHit", "_colour": 1)");
    content.Replace("data/fx_installer.json", R"("templates/fx/points_refresh.json")",
                    R"("templates/fx/points_refreshed.json")");
    content.Replace("ui/win_screen.json", R"("type": "Button")", R"("type": "Buton")");
    const Validation v = Validate(content.Root());
    EXPECT_EQ(v.status, 1);
    const std::vector<std::string> lines = Lines(v.out);
    // The misspelt button also leaves the screen's reference to it pointing at no button, and
    // the game scene's list of screens pointing at a screen that is not one.
    ASSERT_EQ(lines.size(), 5u) << v.out;
    // Three planted faults and two that follow from the misspelt type make the five lines counted
    // above. Only the locations are compared here, not the messages.
    for (const char* file :
         {"templates/fx/arrow_hit.json:/root/components/0/fields/_colour: ",
          "data/fx_installer.json:/fields/_fxEffects/3: ",
          "ui/win_screen.json:/root/children/1/children/3/components/2/type: ",
          "ui/win_screen.json:/root/components/1/fields/_nextLevelButton/ref: ",
          "scenes/game.json:/objects/10/components/0/fields/_uiScreensInstaller/_uiScreens/1/ref: "}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.rfind(file, 0) == 0; }))
            << file << " missing from\n"
            << v.out;
    }
}

// Faults that loading takes in its stride but that spoil a battle, planted in the shipped
// content one per row: each is listed at its file and JSON pointer.
TEST(ValidateCommand, ContentFaultsThatWouldPassAreListedAtTheirFileAndPointer) {
    ContentCopy content(SIEGEBALL_SOURCE_ASSETS);
    content.Replace("templates/fx/arrow_hit.json", R"("maxParticles": 1)", R"("maxParticles": 0)");
    content.Replace("templates/points/stickman_point.json", R"("radius": 0.5)", R"("radius": -0.5)");
    // Lowers the slot by 0.4, from 5.0 to 4.6, which is enough to put it inside Block0.
    content.Replace("templates/bastions/outpost_player.json", R"("id": "p0s0",
            "position": [0.5, 5.0, 0])",
                    R"("id": "p0s0",
            "position": [0.5, 4.6, 0])");
    // This field has a respawn zone and a gate but no points; the next has points but no respawn
    // zone. Each is reported at /root, since what is absent has no node to point to.
    content.Write("templates/fields/bare_field.json",
                  R"({"type": "template", "root": {"name": "Bare", "children": [
        {"name": "Respawn", "instance": "templates/zones/respawn_zone.json", "position": [0, -12, 0]},
        {"name": "Gate", "instance": "templates/zones/multiplier_gate.json", "position": [0, -4, 0]}]}})");
    content.Write("templates/fields/open_field.json",
                  R"({"type": "template", "root": {"name": "Open", "children": [
        {"name": "A", "instance": "templates/points/big_stickman_point.json", "position": [-1, -6, 0]},
        {"name": "B", "instance": "templates/points/big_stickman_point.json", "position": [1, -6, 0]}]}})");
    struct Row {
        const char* fault;
        const char* says;
    };
    const Row rows[] = {
        {"templates/fx/arrow_hit.json:/root/children/0/components/0/fields/maxParticles: ", "more than zero"},
        {"templates/points/stickman_point.json:/root/children/1/components/0/fields/radius: ",
         "must not be negative"},
        {"templates/bastions/outpost_player.json:/root/children/1/children/1: ",
         "the warrior slot 'Slot0' lies inside the block 'Block0' (/root/children/1/children/5)"},
        {"templates/fields/bare_field.json:/root: ", "the throw field has no points"},
        {"templates/fields/open_field.json:/root: ", "the throw field has no respawn zone"},
    };
    const Validation v = Validate(content.Root());
    EXPECT_EQ(v.status, 1);
    const std::vector<std::string> lines = Lines(v.out);
    for (const Row& row : rows) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.rfind(row.fault, 0) == 0 &&
                                           line.find(row.says) != std::string::npos;
                                }))
            << row.fault << row.says << " missing from\n"
            << v.out;
    }
}

/// A silent mono 16-bit WAV of `seconds` at 8 kHz.
std::string SilentWav(double seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * 8000);
    const std::uint32_t bytes = frames * 2;
    std::string wav = "RIFF";
    // WAV numbers are little-endian, so the lowest byte goes first: put(8000, 4) appends 40 1f 00
    // 00 in hex.
    auto put = [&wav](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    // The RIFF size counts what follows it: 4 bytes of WAVE, 8 + 16 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    put(36 + bytes, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    // Format 1 is plain PCM. The later fields must agree with each other: one channel of 16 bits
    // is 2 bytes a frame, and 8000 frames a second make 16000 bytes a second.
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(bytes, 4);
    wav.append(bytes, '\0');
    return wav;
}

// Every clip a template or data asset names is checked: there, readable as a sound, short
// unless it is music. A fault names the file and pointer that name the clip.
TEST(ValidateCommand, SoundClipFaultsNameTheFileAndPointerThatNameTheClip) {
    ContentCopy content(SIEGEBALL_SOURCE_ASSETS);
    fs::remove(content.Root() / "sounds/points/stickman.wav");
    content.Write("sounds/fx/arrow_hit.wav", "not a sound at all");
    // 31 seconds is too long for an ordinary clip, while fail.wav at 29 is accepted. The 40-second
    // loop is allowed as music. Neither of those two has an expected row, so the line count of
    // three shows that they pass.
    content.Write("sounds/win.wav", SilentWav(31.0));
    content.Write("sounds/music/calm_loop.wav", SilentWav(40.0));
    content.Write("sounds/fail.wav", SilentWav(29.0));
    const Validation v = Validate(content.Root());
    EXPECT_EQ(v.status, 1);
    const std::vector<std::string> lines = Lines(v.out);
    const struct {
        const char* location;
        const char* message;
    } expected[] = {
        {"data/game_sounds.json:/fields/_stickmanPoint/_clip: ",
         "no content file 'sounds/points/stickman.wav'"},
        {"templates/fx/arrow_hit.json:/root/components/1/fields/clip: ",
         "'sounds/fx/arrow_hit.wav' is not a sound clip SDL2_mixer can read"},
        {"data/game_sounds.json:/fields/_win/_clip: ", "'sounds/win.wav' is 31.0 s long"},
    };
    EXPECT_EQ(lines.size(), std::size(expected)) << v.out;
    for (const auto& e : expected) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) {
                                    return line.rfind(e.location, 0) == 0 &&
                                           line.find(e.message) != std::string::npos;
                                }))
            << e.location << "... " << e.message << " missing from\n"
            << v.out;
    }
}

TEST(ValidateCommand, AMissingContentRootIsAFailure) {
    ContentCopy content;
    // The folder is missing rather than empty. There is no content file to pin a fault on, so the
    // list stays empty and the summary carries the path instead.
    const Validation v = Validate(content.Root() / "absent");
    EXPECT_EQ(v.status, 1);
    EXPECT_EQ(v.out, "");
    EXPECT_NE(v.summary.find("absent"), std::string::npos) << v.summary;
}

}  // namespace
