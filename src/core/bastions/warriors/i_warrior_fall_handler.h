#pragma once

namespace Core::Bastions::Warriors {

/// Told by the warrior's `WarriorFallGuard` that the warrior has fallen off the level.
class IWarriorFallHandler {
public:
    virtual ~IWarriorFallHandler() = default;
    virtual void OnFellOutOfLevel() = 0;
};

}  // namespace Core::Bastions::Warriors
