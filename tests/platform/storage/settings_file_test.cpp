/*
 * Drives GameSettings on top of SettingsFile with real files in a temporary folder: damaged,
 * missing and odd-valued files, and command-line overrides. The tests put settings.json in place,
 * build a SettingsFile on its folder, pass its address to a GameSettings and check the getters.
 * What reached the disk is checked through a second pair of objects on the same folder, since the
 * first pair could answer from memory.
 */
#include "platform/storage/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/settings/game_settings.h"
#include "platform/base/log.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Core::Settings::GameSettings;
using platform::LogLevel;
using platform::SettingsFile;

// Creates the parent folder first, because a stream opens files but makes no folders. The
// temporary stream closes at the end of its statement, so the text is in the file before the
// caller goes on.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void ExpectDefaults(const GameSettings& settings) {
    EXPECT_EQ(settings.SoundVolume(), GameSettings::kDefaultVolume);
    EXPECT_EQ(settings.MusicVolume(), GameSettings::kDefaultVolume);
    EXPECT_TRUE(settings.Vibration());
    EXPECT_FALSE(settings.Fullscreen());
    EXPECT_FALSE(settings.DebugBar());
}

struct DamagedCase {
    const char* name;
    /// Puts the damage in place under the config folder `dir`.
    std::function<void(const fs::path& dir)> plant;
    /// What the one warning says.
    const char* says;
    /// Whether the damaged file can be moved aside and a new one written.
    bool recoverable;
};

TEST(SettingsFile, ADamagedFileGivesTheDefaultsOneWarningAndNoCrash) {
    const DamagedCase cases[] = {
        {"not JSON", [](const fs::path& d) { Write(d / "settings.json", R"({"sound_volume": 40,)"); },
         "is not valid JSON", true},
        {"empty", [](const fs::path& d) { Write(d / "settings.json", ""); }, "is empty", true},
        {"not an object", [](const fs::path& d) { Write(d / "settings.json", "[40, 50]"); },
         "is not a JSON object", true},
        {"a directory", [](const fs::path& d) { fs::create_directories(d / "settings.json" / "inside"); },
         "is not a regular file", true},
        {"read-only and damaged",
         [](const fs::path& d) {
             // The text goes in before the permissions, which replace the whole mode and would
             // stop an ordinary user from writing.
             Write(d / "settings.json", "{{{");
             fs::permissions(d / "settings.json", fs::perms::owner_read);
         },
         "is not valid JSON", true},
        // The config folder is a file: nothing can be read or written there, also not by root.
        {"its folder a file", [](const fs::path& d) { Write(d, "not a folder"); }, "cannot be examined",
         false},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir temp;
        // Only a path so far: the plant makes it a folder or, in the last case, a regular file.
        const fs::path dir = temp.Path() / "siegeball";
        c.plant(dir);
        platform::LogCapture log;
        SettingsFile file(dir);
        GameSettings settings(&file);
        ExpectDefaults(settings);
        // With a total of one, the two filtered counts below must match that same warning.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "settings.json"), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, c.says), 1);
        // The game goes on: a change holds for the run, and is written where it can be.
        settings.SetMusicVolume(35);
        EXPECT_EQ(settings.MusicVolume(), 35);
        EXPECT_EQ(file.LastWriteFailed(), !c.recoverable);
        if (!c.recoverable) continue;
        // Looks at the entry itself without following links, so a moved folder counts as well as a
        // moved file.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "settings.json.corrupt")));
        SettingsFile again(dir);
        GameSettings reread(&again);
        EXPECT_EQ(reread.MusicVolume(), 35);
    }
}

TEST(SettingsFile, AMissingFileGivesTheDefaultsSilentlyAndOddValuesAreKeptInRange) {
    testsupport::TempDir temp;
    platform::LogCapture log;
    {
        SettingsFile file(temp.Path());
        ExpectDefaults(GameSettings(&file));
        EXPECT_FALSE(fs::exists(file.FilePath())) << "reading writes nothing";
    }
    // Counted before the odd values are written, so it speaks for the missing file alone.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    Write(temp.Path() / "settings.json",
          R"({"sound_volume": 250, "music_volume": -3, "vibration": "yes", "debug_bar": 1})");
    SettingsFile file(temp.Path());
    GameSettings settings(&file);
    // Numbers outside the range are clamped to its nearer end: 250 becomes 100 and -3 becomes 0.
    EXPECT_EQ(settings.SoundVolume(), 100);
    EXPECT_EQ(settings.MusicVolume(), 0);
    EXPECT_TRUE(settings.Vibration()) << "a value of the wrong kind reads as the default";
    // A number is no boolean here: 1 gives the default false, not true.
    EXPECT_FALSE(settings.DebugBar());
}

TEST(SettingsFile, TheCommandLineWinsForTheRunAndIsNotWritten) {
    testsupport::TempDir temp;
    Write(temp.Path() / "settings.json", R"({"fullscreen": true, "sound_volume": 60})");
    SettingsFile file(temp.Path());
    GameSettings windowed(&file, {.fullscreen = false, .mute = true});
    EXPECT_FALSE(windowed.Fullscreen());
    EXPECT_TRUE(windowed.Muted());
    // Forces a write while the override is active; the file must keep its own fullscreen value,
    // true, beside the new volume 61.
    windowed.SetSoundVolume(61);
    SettingsFile reread(temp.Path());
    EXPECT_TRUE(GameSettings(&reread).Fullscreen()) << "--window is for this run only";
    EXPECT_FALSE(GameSettings(&reread).Muted());
    EXPECT_EQ(GameSettings(&reread).SoundVolume(), 61);
    // The player's own choice in the menu is theirs, and is kept.
    windowed.SetFullscreen(true);
    EXPECT_TRUE(windowed.Fullscreen());
    // The file still held true before these two calls, so false on reread proves that a menu
    // choice is saved even when it equals the command-line value.
    windowed.SetFullscreen(false);
    SettingsFile last(temp.Path());
    EXPECT_FALSE(GameSettings(&last).Fullscreen());
}

}  // namespace
