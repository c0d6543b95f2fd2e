#pragma once

#include <filesystem>

namespace platform {

/// The per-user folders the game keeps its files in, after the XDG base-directory rules: a
/// variable that is unset, empty or not an absolute path is ignored in favour of the default
/// under the home folder.
class XdgDirectories {
public:
    /// `$XDG_DATA_HOME/siegeball`, by default `~/.local/share/siegeball` (saved progress).
    static std::filesystem::path DataDir();
    /// `$XDG_STATE_HOME/siegeball`, by default `~/.local/state/siegeball` (analytics, logs).
    static std::filesystem::path StateDir();
    /// `$XDG_CACHE_HOME/siegeball`, by default `~/.cache/siegeball` (what can be made again).
    static std::filesystem::path CacheDir();
    /// `$XDG_CONFIG_HOME/siegeball`, by default `~/.config/siegeball` (the player's settings).
    static std::filesystem::path ConfigDir();
    /// `$HOME`, else the home folder of the user's account entry, else the current folder.
    static std::filesystem::path Home();

private:
    static std::filesystem::path Resolve(const char* variable, const std::filesystem::path& defaultUnderHome);
};

}  // namespace platform
