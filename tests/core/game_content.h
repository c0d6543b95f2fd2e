#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace game_content {

/// A copy of the shipped content in a scratch folder whose game scene plays the given level
/// scenes instead of the shipped ones: the real game scene, the real templates, small levels.
class GameContent {
public:
    /// `levels` are level scene documents (JSON), played in this order as
    /// "scenes/levels/test_N.json".
    explicit GameContent(const std::vector<std::string>& levels) {
        std::string pattern = (std::filesystem::temp_directory_path() / "siegeball-content-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
        root_ = pattern;
        std::filesystem::copy(SIEGEBALL_SOURCE_ASSETS, root_, std::filesystem::copy_options::recursive);
        std::string list;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const std::string path = "scenes/levels/test_" + std::to_string(i + 1) + ".json";
            std::ofstream(root_ / path) << levels[i];
            list += (i == 0 ? "" : ", ") + std::string("{\"_assetReference\": \"") + path + "\"}";
        }
        const std::filesystem::path game = root_ / "scenes/game.json";
        std::stringstream text;
        text << std::ifstream(game).rdbuf();
        std::string scene = text.str();
        const std::size_t key = scene.find("\"_scenes\"");
        const std::size_t open = scene.find('[', key);
        const std::size_t close = scene.find(']', open);
        if (key == std::string::npos || open == std::string::npos || close == std::string::npos)
            throw std::runtime_error("the game scene has no level list");
        scene.replace(open, close - open + 1, "[" + list + "]");
        std::ofstream(game) << scene;
    }
    ~GameContent() {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace game_content
