/*
 * Builds per-user paths: each folder getter passes its variable and default to Resolve, which
 * reads the environment afresh on every call and creates nothing on disk.
 */
#include "platform/storage/xdg_directories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

constexpr const char* kAppFolder = "siegeball";

bool IsAbsolute(const char* value) {
    // The null test must come first, as getenv returns null for an unset variable; an empty string
    // fails on its terminator.
    return value != nullptr && value[0] == '/';
}

}  // namespace

std::filesystem::path XdgDirectories::DataDir() {
    return Resolve("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path XdgDirectories::StateDir() {
    return Resolve("XDG_STATE_HOME", ".local/state");
}

std::filesystem::path XdgDirectories::CacheDir() {
    return Resolve("XDG_CACHE_HOME", ".cache");
}

std::filesystem::path XdgDirectories::ConfigDir() {
    return Resolve("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path XdgDirectories::Home() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && IsAbsolute(entry->pw_dir)) {
        return entry->pw_dir;
    }
    return std::filesystem::path(".");
}

std::filesystem::path XdgDirectories::Resolve(const char* variable,
                                              const std::filesystem::path& defaultUnderHome) {
    const char* value = std::getenv(variable);
    if (IsAbsolute(value)) return std::filesystem::path(value) / kAppFolder;
    // With HOME=/home/u and XDG_DATA_HOME unset, DataDir gives /home/u/.local/share/siegeball; an
    // absolute variable returns above without calling Home.
    return Home() / defaultUnderHome / kAppFolder;
}

}  // namespace platform
