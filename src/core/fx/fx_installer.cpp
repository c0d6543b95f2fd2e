#include "core/fx/fx_installer.h"

#include "platform/base/error.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"

SIEGEBALL_RECORD(Core::FX::FXInstaller, "FXInstaller")

namespace Core::FX {

void FXInstaller::Reflect(platform::TypeBuilder<FXInstaller>& type) {
    type.Field("_fxEffects", &FXInstaller::_fxEffects);
}

void FXInstaller::LoadAllFXEffects(platform::World& world) {
    _loadedFXEffects = {};
    // A second load replaces the templates of the first; they go with their holder.
    if (platform::SceneObject* old = _templatesHolder.Get()) world.Destroy(*old);
    _templatesHolder.Reset();
    platform::ContentLoader& loader = world.Service<platform::ContentLoader>();
    for (const platform::AssetRef& ref : _fxEffects) {
        const auto tree = loader.LoadTemplate(ref);
        // The registry reads each template's id and copies it on request, so every template
        // is kept as a live object that never runs: its holder is inactive.
        platform::SceneObject& prototype = world.Instantiate(*tree, &TemplatesHolder(world));
        auto* effect = prototype.GetComponent<FXEffect>();
        if (effect == nullptr) {
            world.Destroy(prototype);
            throw platform::ApplicationError("Effect template " + ref.path + " has no FXEffect on its root");
        }
        _loadedFXEffects.emplace_back(effect);
    }
}

FXPlayer FXInstaller::CreateFXPlayer() const {
    if (_loadedFXEffects.empty()) {
        throw platform::ApplicationError("No FX Effects was loaded. Use LoadAllFXEffects() to load");
    }
    return FXPlayer(_loadedFXEffects);
}

platform::SceneObject& FXInstaller::TemplatesHolder(platform::World& world) {
    if (platform::SceneObject* holder = _templatesHolder.Get()) return *holder;
    platform::SceneObject& holder = world.CreateObjectIn(world.GameScene(), "FX templates");
    holder.SetActive(false);
    _templatesHolder.Reset(&holder);
    return holder;
}

}  // namespace Core::FX
