#pragma once

#include <filesystem>
#include <string>

namespace platform {
class World;
}

namespace app::replay {

/// Tells the player on the win or fail screen where the battle's replay was written.
class ReplayNote {
public:
    /// The note's text: the folder (the home folder as "~") and the file's name, one a line.
    static std::string TextFor(const std::filesystem::path& file);
    /// Puts `text` at the foot of the end screen that is up (the win or the fail screen),
    /// making the line there on first use; nothing when neither is up.
    static void Show(platform::World& world, const std::string& text);
};

}  // namespace app::replay
