#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
struct ParsedFile;
}

namespace app {

/// The game's ordered level list as the game scene authors it (the level switcher's scenes
/// on the composition root), read without building the scene.
class LevelList {
public:
    /// The game scene, relative to the content root.
    static constexpr const char* kGameScene = "scenes/game.json";

    /// Content paths of the level scenes in play order; `ContentError` when the game scene
    /// cannot be read, empty when it has no composition root.
    static std::vector<std::string> Read(const std::filesystem::path& contentRoot);
    /// The same from the game scene already parsed; `ContentError` when it has faults.
    static std::vector<std::string> Of(const platform::ParsedFile& gameScene);
};

}  // namespace app
