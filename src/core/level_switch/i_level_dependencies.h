#pragma once

namespace Core::LevelSwitch {

/// The services and scene references of one level, as the level-switching layer sees them.
class ILevelDependencies {
public:
    virtual ~ILevelDependencies() = default;
};

}  // namespace Core::LevelSwitch
