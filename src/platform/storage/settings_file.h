#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

/// A player's settings, one JSON object in one file (`settings.json` under the config folder).
/// A missing file reads as empty. A damaged one (not JSON, not an object, not a regular file,
/// too large, unreadable) reads as empty, is moved aside as `settings.json.corrupt` and is told
/// in one warning. Writes are atomic and keep every member the file had, also those this game
/// does not know; when the file cannot be written the game warns once and goes on.
class SettingsFile {
public:
    static constexpr const char* kFileName = "settings.json";
    /// Files larger than this are not read; settings are a handful of values.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    /// Reads `directory/settings.json` if it is there; the folder is made on the first write.
    explicit SettingsFile(std::filesystem::path directory);

    /// The folder the game uses: `XdgDirectories::ConfigDir()`.
    static std::filesystem::path DefaultDirectory();

    /// The number under `key` (a JSON number), else `defaultValue`.
    double GetNumber(std::string_view key, double defaultValue) const;
    /// The boolean under `key`, else `defaultValue`.
    bool GetBool(std::string_view key, bool defaultValue) const;
    /// Sets the member and writes the file at once (nothing is written when it is unchanged).
    void Set(std::string_view key, const nlohmann::json& value);

    const std::filesystem::path& FilePath() const { return file_; }
    /// Whether the last write reached the disk.
    bool LastWriteFailed() const { return lastWriteFailed_; }

private:
    void Load();
    void CheckFolder();
    void SetAside(const std::string& reason);
    void Persist();

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool warnedUnwritable_ = false;
    bool lastWriteFailed_ = false;
};

}  // namespace platform
