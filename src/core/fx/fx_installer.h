#pragma once

#include <vector>

#include "core/fx/fx_effect.h"
#include "core/fx/fx_player.h"
#include "platform/base/ref.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"

namespace platform {
class World;
}

namespace Core::FX {

/// Authored with the composition root: the effect templates of the game, loaded once at
/// start-up and handed to the one effects registry.
class FXInstaller {
public:
    static void Reflect(platform::TypeBuilder<FXInstaller>& type);

    /// Loads every template of `_fxEffects`, in order, through the world's content loader; a
    /// failed load is passed on. The templates are kept, inactive, in the world's game scene
    /// for the rest of the run; loading again replaces those of the earlier load.
    void LoadAllFXEffects(platform::World& world);
    /// The registry over the loaded templates; fails when none was loaded.
    FXPlayer CreateFXPlayer() const;

    const std::vector<platform::AssetRef>& FXEffects() const { return _fxEffects; }
    void SetFXEffects(std::vector<platform::AssetRef> fxEffects) { _fxEffects = std::move(fxEffects); }
    const std::vector<platform::Ref<FXEffect>>& LoadedFXEffects() const { return _loadedFXEffects; }

private:
    platform::SceneObject& TemplatesHolder(platform::World& world);

    std::vector<platform::AssetRef> _fxEffects;
    std::vector<platform::Ref<FXEffect>> _loadedFXEffects;
    /// Inactive object in the game scene under which the loaded templates are kept.
    platform::Ref<platform::SceneObject> _templatesHolder;
};

}  // namespace Core::FX
