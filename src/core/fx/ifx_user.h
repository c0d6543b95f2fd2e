#pragma once

namespace Core::FX {

/// Marks objects that are handed the effects registry right after they are created; each
/// offers `InitializeFXUser(FXPlayer&)` to keep it.
class IFXUser {
public:
    virtual ~IFXUser() = default;
};

}  // namespace Core::FX
