#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// What validation asks of a sound clip: that SDL2_mixer can read it and that it is shorter
/// than `kMaxSeconds`, unless it is music (under "sounds/music/"), which loops and may be long.
class ClipCheck {
public:
    static constexpr double kMaxSeconds = 30.0;

    /// What is wrong with the clip (`path` as authored, `file` on disk); "" when it is fine.
    static std::string Check(const std::filesystem::path& file, const std::string& path);
    /// Whether `path` names music.
    static bool IsMusic(const std::string& path);
};

}  // namespace platform
