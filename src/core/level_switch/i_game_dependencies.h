#pragma once

namespace Core::LevelSwitch {

/// The game-wide services as the level-switching layer carries them; the game casts it back.
class IGameDependencies {
public:
    virtual ~IGameDependencies() = default;
};

}  // namespace Core::LevelSwitch
