#pragma once

namespace Core::LevelSwitch::Resetting {

/// Something that can be put back to its state before the battle.
class IReset {
public:
    virtual ~IReset() = default;
    virtual void ResetSelf() = 0;
};

}  // namespace Core::LevelSwitch::Resetting
