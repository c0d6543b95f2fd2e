#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

/// Integers by string key, kept in one small JSON object (`store.json`) in a folder of its
/// own. Every change is written at once and atomically. A damaged file is moved aside as
/// `store.json.corrupt` with a warning and the store starts empty; when the folder cannot be
/// written the store warns once and goes on with the values in memory. Keys are only ever
/// JSON member names, never parts of a path.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "store.json";
    /// Files larger than this are not read; the store holds a handful of integers.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    /// Reads `directory/store.json` if it exists, clearing the temporary files that writes
    /// killed before their rename left there; the folder is created on the first write.
    explicit KeyValueStore(std::filesystem::path directory);

    /// The folder the game uses unless `--data-dir` names another: `XdgDirectories::DataDir()`.
    static std::filesystem::path DefaultDirectory();

    bool HasKey(std::string_view key) const;
    /// The integer under `key`, or `defaultValue` when there is none.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores `value` under `key` and writes the file. Throws `ArgumentError` for a key that
    /// is not valid UTF-8 (it could not be written back as JSON).
    void SetInt(std::string_view key, int value);
    /// Removes `key` and writes the file; an absent key changes nothing.
    void DeleteKey(std::string_view key);

    const std::filesystem::path& FilePath() const { return file_; }

private:
    void Load();
    void SetAside(const std::string& reason);
    void Persist();

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
    bool warnedUnwritable_ = false;
};

}  // namespace platform
