#pragma once

namespace Core::LevelSwitch {

/// A loaded and built level as the level-switching layer hands it on.
class ILevel {
public:
    virtual ~ILevel() = default;
};

}  // namespace Core::LevelSwitch
