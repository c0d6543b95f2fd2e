#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class AnalyticsClient;
class IHapticsPlayer;
class KeyValueStore;
class World;
}  // namespace platform
namespace Core {
class Game;
}

namespace app {

/// The game in a world: the program's services handed to the game, and the game scene asked
/// for. The scene comes up in the next frame; its composition root then starts the game.
class GameSession {
public:
    /// The services must outlive the world. `haptics` may be none. A `startLevel` of 0 or more
    /// starts that level (zero-based) instead of the saved one.
    GameSession(platform::World& world, const std::filesystem::path& contentRoot,
                platform::KeyValueStore& store, platform::AnalyticsClient& analytics,
                platform::IHapticsPlayer* haptics, int startLevel = -1);

    /// The running game controller; none until the game scene is up.
    Core::Game* Game() const;
    /// Why the game scene or a level could not be loaded ("file:pointer: message"); empty
    /// while all is well.
    std::string Failure() const;

private:
    platform::World* _world;
    std::shared_ptr<std::string> _failure = std::make_shared<std::string>();
};

}  // namespace app
