#pragma once

#include <string>
#include <vector>

#include "core/fx/fx_effect.h"
#include "platform/base/ref.h"

namespace Core::FX {

/// The game-wide effects registry: finds an effect template by its identifier and hands out
/// fresh, inactive copies of it.
class FXPlayer {
public:
    /// Keeps its own copy of the templates, in the order given.
    explicit FXPlayer(const std::vector<platform::Ref<FXEffect>>& fxEffects);

    /// A new, initialised, inactive instance of the template with that identifier (the first
    /// one in list order when several share it).
    FXEffect& Create(const std::string& id) const;

    const std::vector<platform::Ref<FXEffect>>& FXEffects() const { return _fxEffects; }

private:
    std::vector<platform::Ref<FXEffect>> _fxEffects;
};

}  // namespace Core::FX
