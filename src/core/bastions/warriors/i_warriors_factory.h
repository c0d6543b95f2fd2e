#pragma once

#include "core/bastions/warrior_type.h"

namespace Core::FX {
class FXPlayer;
}

namespace Core::Bastions {
class IBastion;
}

namespace Core::Bastions::Warriors {

class IWarrior;

/// Makes a team's warriors, one template per warrior type.
class IWarriorsFactory {
public:
    virtual ~IWarriorsFactory() = default;
    /// Prepares whatever `Create` needs; the team calls it once when it is built.
    virtual void LoadAll() = 0;
    /// A new, initialised warrior of that type for that bastion, standing where its template
    /// places it. NotImplementedError for a type outside the enumeration.
    virtual IWarrior& Create(WarriorType type, const FX::FXPlayer& fxPlayer, IBastion& bastion) = 0;
};

}  // namespace Core::Bastions::Warriors
