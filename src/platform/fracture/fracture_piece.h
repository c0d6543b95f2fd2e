#pragma once

#include <string>

#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/scene/component.h"

namespace platform {

class FractureBody;

/// Marks one loose piece of a broken `FractureBody`; made by the kit, not authored.
class FracturePiece : public Component {
public:
    static void Reflect(TypeBuilder<FracturePiece>& type);
    std::string TypeName() const override { return "FracturePiece"; }

    /// The body it broke off; empty once that body's object is gone.
    FractureBody* Source() const { return source_.Get(); }
    void SetSource(FractureBody* source);

private:
    Ref<FractureBody> source_;
};

}  // namespace platform
