/*
 * Runs a key-value store of ints against real files in temporary folders and checks both what the
 * store answers and what is left on disk. Values are written through one store and read back
 * through a second one on the same folder, so an answer held only in memory cannot pass. Other
 * tests put damaged contents, a folder or leftover temporaries at the store's paths, then check
 * the warnings captured, the values and the exact file names. In those that count warnings, the
 * log capture is created before the calls expected to warn.
 */
#include "platform/storage/key_value_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/storage/temp_dir.h"

namespace {

using platform::KeyValueStore;
using platform::LogCapture;
using platform::LogLevel;
using testsupport::ListNames;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Vectors compare element by element, so expected names must stand in the order the listing gives.
// The lists here are in byte order: "store.json.1.corrupt" comes before "store.json.corrupt".
std::vector<std::string> Names(std::initializer_list<const char*> names) {
    return {names.begin(), names.end()};
}

TEST(KeyValueStore, ValuesSurviveIntoANewStoreOnTheSameFolder) {
    TempDir dir;
    // Keys that look like paths, or need escaping, must stay JSON member names.
    const std::vector<std::pair<std::string, int>> entries = {
        {"levelindex", 3}, {"../../escape", INT_MIN}, {"a/b\\c", INT_MAX}, {"", -1}, {"quote\"new\nline", 7},
        {"ключ", 42},      {"/etc/passwd", 0},
    };
    {
        // The inner scope ends this store's life before the folder is opened again.
        KeyValueStore store(dir.Path());
        for (const auto& [key, value] : entries) store.SetInt(key, value);
        store.SetInt("levelindex", 4);  // an update replaces the earlier value
    }
    KeyValueStore reopened(dir.Path());
    for (const auto& [key, value] : entries) {
        ASSERT_TRUE(reopened.HasKey(key)) << key;
        EXPECT_EQ(reopened.GetInt(key), key == "levelindex" ? 4 : value) << key;
    }
    EXPECT_FALSE(reopened.HasKey("absent"));
    EXPECT_EQ(reopened.GetInt("absent"), 0);
    EXPECT_EQ(reopened.GetInt("absent", -9), -9);

    // One plain JSON object, and no other file: no temporary left, no file named after a key.
    EXPECT_EQ(ListNames(dir.Path()), Names({"store.json"}));
    nlohmann::json document = nlohmann::json::parse(ReadFile(dir / "store.json"));
    ASSERT_TRUE(document.is_object());
    // Seven keys went in and one was set twice, so a count of seven shows that the update added no
    // second member.
    EXPECT_EQ(document.size(), entries.size());
    EXPECT_EQ(document["levelindex"], 4);
}

TEST(KeyValueStore, FolderIsCreatedOnTheFirstWriteOnly) {
    TempDir dir;
    // Neither level exists yet, so the first write has to create "a" as well as "b".
    std::filesystem::path nested = dir / "a" / "b";
    KeyValueStore store(nested);
    EXPECT_FALSE(std::filesystem::exists(nested));
    store.SetInt("k", 1);
    EXPECT_EQ(ListNames(nested), Names({"store.json"}));
}

TEST(KeyValueStore, DeletedKeyIsGoneAlsoAfterReopening) {
    TempDir dir;
    {
        KeyValueStore store(dir.Path());
        store.SetInt("levelindex", 5);
        store.SetInt("other", 1);
        store.DeleteKey("levelindex");
        // Deleting a key that was never set must be harmless.
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("levelindex"));
        EXPECT_EQ(store.GetInt("levelindex"), 0);
    }
    KeyValueStore reopened(dir.Path());
    EXPECT_FALSE(reopened.HasKey("levelindex"));
    EXPECT_EQ(reopened.GetInt("other"), 1);
}

TEST(KeyValueStore, KeyThatIsNotUtf8IsRefusedAndNothingIsStored) {
    TempDir dir;
    KeyValueStore store(dir.Path());
    // The byte 0xff occurs in no valid UTF-8 text. Asking for the same key afterwards must answer
    // false, not throw, and the absent file shows that the refused call wrote nothing.
    EXPECT_THROW(store.SetInt(std::string("bad\xff"), 1), platform::ArgumentError);
    EXPECT_FALSE(store.HasKey(std::string("bad\xff")));
    EXPECT_FALSE(std::filesystem::exists(dir / "store.json"));
}

// The contents are a std::string, not a C string, because one case holds zero bytes.
struct DamagedCase {
    const char* name;
    std::string contents;
};

// Test names carry the case; this keeps CTest from printing the raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyValueStoreDamagedFile : public testing::TestWithParam<DamagedCase> {};

TEST_P(KeyValueStoreDamagedFile, IsMovedAsideWithOneWarningAndTheStoreStartsEmpty) {
    TempDir dir;
    WriteFile(dir / "store.json", GetParam().contents);
    LogCapture log;
    KeyValueStore store(dir.Path());

    // One bad value discards the whole file: 1.5 is not cut down to 1, nor is the string "3"
    // converted.
    EXPECT_FALSE(store.HasKey("levelindex"));
    EXPECT_EQ(store.GetInt("levelindex"), 0);
    // The total of one and the match of one together mean that the only warning is the one naming
    // the copy.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "store.json.corrupt"), 1);
    EXPECT_EQ(ListNames(dir.Path()), Names({"store.json.corrupt"}));
    EXPECT_EQ(ReadFile(dir / "store.json.corrupt"), GetParam().contents);

    // The store works normally afterwards and keeps the damaged copy.
    store.SetInt("levelindex", 2);
    // The first store is still open here, so the value must have reached the disk during SetInt,
    // not on destruction.
    EXPECT_EQ(KeyValueStore(dir.Path()).GetInt("levelindex"), 2);
    EXPECT_EQ(ListNames(dir.Path()), Names({"store.json", "store.json.corrupt"}));
}

// The garbage case gives its length, 12, because the literal would otherwise end at its first zero
// byte. 4294967296 is 2^32, which would become 0 if narrowed to a 32-bit int. The oversized case
// is valid JSON padded with spaces to kMaxFileBytes + 8 bytes, so only its size can be the reason
// to refuse it. The last argument names each test after its case, so case names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, KeyValueStoreDamagedFile,
    testing::Values(DamagedCase{"Truncated", "{\"levelindex\": 3, \"oth"}, DamagedCase{"Empty", ""},
                    DamagedCase{"Garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12)},
                    DamagedCase{"NotAnObject", "[1, 2, 3]"},
                    DamagedCase{"StringValue", "{\"levelindex\": \"3\"}"},
                    DamagedCase{"FractionalValue", "{\"levelindex\": 1.5}"},
                    DamagedCase{"ValueBeyondInt", "{\"levelindex\": 4294967296}"},
                    DamagedCase{"NestedValue", "{\"levelindex\": {\"a\": 1}}"},
                    DamagedCase{"Oversized",
                                "{\"k\": 1" + std::string(KeyValueStore::kMaxFileBytes, ' ') + "}"}),
    [](const testing::TestParamInfo<DamagedCase>& p) { return std::string(p.param.name); });

// Opening a store is enough to move a damaged file aside; no read or write is needed. When the
// plain name is taken, the next copy gets a number before its suffix.
TEST(KeyValueStore, ASecondDamagedFileDoesNotOverwriteTheFirstCopy) {
    TempDir dir;
    WriteFile(dir / "store.json", "first");
    { KeyValueStore store(dir.Path()); }
    WriteFile(dir / "store.json", "second");
    { KeyValueStore store(dir.Path()); }
    EXPECT_EQ(ListNames(dir.Path()), Names({"store.json.1.corrupt", "store.json.corrupt"}));
    EXPECT_EQ(ReadFile(dir / "store.json.corrupt"), "first");
    EXPECT_EQ(ReadFile(dir / "store.json.1.corrupt"), "second");
}

TEST(KeyValueStore, AFolderInPlaceOfTheFileIsMovedAside) {
    TempDir dir;
    // The folder has something in it, so it could not be removed as an empty one.
    std::filesystem::create_directories(dir / "store.json" / "inside");
    LogCapture log;
    KeyValueStore store(dir.Path());
    EXPECT_EQ(log.Count(LogLevel::Warning, "not a regular file"), 1);
    store.SetInt("k", 1);
    EXPECT_EQ(KeyValueStore(dir.Path()).GetInt("k"), 1);
}

TEST(KeyValueStore, UnwritableFolderWarnsOnceAndKeepsValuesInMemory) {
    TempDir root;
    testsupport::UnwritableDir target = testsupport::MakeUnwritableDir(root);
    // Puts the way the folder was made unwritable into the test report, since it can differ
    // between machines.
    RecordProperty("unwritable_folder", target.how);
    LogCapture log;
    KeyValueStore store(target.path);
    store.SetInt("levelindex", 1);
    store.SetInt("levelindex", 2);
    store.SetInt("other", 3);
    store.DeleteKey("other");

    EXPECT_EQ(store.GetInt("levelindex"), 2) << target.how;
    EXPECT_FALSE(store.HasKey("other"));
    // Three sets and a delete all fail to reach the disk, yet give one warning between them.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << target.how;
    EXPECT_EQ(log.Count(LogLevel::Warning, "kept in memory"), 1);
    EXPECT_FALSE(std::filesystem::exists(target.path / "store.json"));
    // The target need not be a directory, and only a directory can be listed.
    if (std::filesystem::is_directory(target.path)) {
        EXPECT_TRUE(ListNames(target.path).empty());
    }
}

TEST(KeyValueStore, FailedReplaceLeavesNoTemporaryFileBehind) {
    TempDir dir;
    // The store must be opened before the folder is put in place; otherwise opening would move the
    // folder aside and the write would succeed.
    KeyValueStore store(dir.Path());
    // A non-empty folder where the file should go: the temporary file is written, the
    // rename over the folder fails.
    std::filesystem::create_directories(dir / "store.json" / "inside");
    LogCapture log;
    store.SetInt("levelindex", 1);
    store.SetInt("levelindex", 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Cannot replace"), 1);
    EXPECT_EQ(store.GetInt("levelindex"), 2);
    EXPECT_EQ(ListNames(dir.Path()), Names({"store.json"}));
    EXPECT_EQ(ListNames(dir / "store.json"), Names({"inside"}));
}

// Writes killed before their rename leave `.store.json.XXXXXX` behind; opening the store clears
// those nobody has touched for a while, and nothing else: a temporary another run is writing
// now, other files' temporaries, names that only look alike, the values themselves.
TEST(KeyValueStore, OpeningClearsStaleTemporariesOfItsOwnPatternOnly) {
    TempDir dir;
    WriteFile(dir / "store.json", R"({"levelindex": 4})");
    // Uses the file system's own clock, whose time points last_write_time accepts.
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Only the first two fit the pattern of six letters or digits. The others have a different
    // base name, five characters, seven characters and a dash, and are just as old, so age alone
    // must not condemn them.
    for (const char* name : {".store.json.a1B2c3", ".store.json.Zz9yX0", ".other.json.a1B2c3",
                             ".store.json.a1B2c", ".store.json.a1B2c3d", ".store.json.a1-2c3"}) {
        WriteFile(dir / name, "{");
        std::filesystem::last_write_time(dir / name, anHourAgo);
    }
    // Fits the pattern but keeps its fresh write time, so it stands for a write still in progress.
    WriteFile(dir / ".store.json.n0wN0w", "{");
    const KeyValueStore store(dir.Path());
    EXPECT_EQ(store.GetInt("levelindex"), 4);
    EXPECT_EQ(ListNames(dir.Path()), Names({".other.json.a1B2c3", ".store.json.a1-2c3", ".store.json.a1B2c",
                                            ".store.json.a1B2c3d", ".store.json.n0wN0w", "store.json"}));
}

}  // namespace
