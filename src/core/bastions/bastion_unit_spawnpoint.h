#pragma once

#include <string>

#include "core/bastions/warrior_type.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace Core::Bastions {

namespace Warriors {
class IWarrior;
}

/// One warrior slot on top of a bastion part. It accepts only warriors of its type and holds
/// a plain reference to the warrior sitting in it.
class BastionUnitSpawnpoint : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<BastionUnitSpawnpoint>& type);
    std::string TypeName() const override { return "BastionUnitSpawnpoint"; }

    /// The slot's current world position.
    platform::Vec3 Position() const;
    bool IsBusy() const { return Warrior() != nullptr; }
    /// The attached warrior, or nullptr (also once that warrior's object is gone).
    Warriors::IWarrior* Warrior() const { return _attachedWarrior.Get(); }
    WarriorType Type() const { return _type; }

    void AttachWarrior(Warriors::IWarrior& warrior);
    /// Clears the slot; the argument is not consulted.
    void Empty(Warriors::IWarrior* warrior);

    /// For code that builds slots without content (tests, tools).
    void SetType(WarriorType type) { _type = type; }

private:
    WarriorType _type = WarriorType::Stickman;
    platform::Ref<Warriors::IWarrior> _attachedWarrior;
};

}  // namespace Core::Bastions
