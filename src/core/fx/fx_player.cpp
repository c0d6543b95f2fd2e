/*
 * Looks up effect templates by identifier and turns the match into a new instance. Create clones
 * the template's whole object and initialises the clone, leaving the template itself untouched.
 */
#include "core/fx/fx_player.h"

#include <algorithm>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/content/object_cloner.h"

namespace Core::FX {

FXPlayer::FXPlayer(const std::vector<platform::Ref<FXEffect>>& fxEffects) : _fxEffects(fxEffects) {}

FXEffect& FXPlayer::Create(const std::string& id) const {
    auto matches = [&id](const platform::Ref<FXEffect>& fx) { return fx.Value().ID() == id; };
    const auto count = std::count_if(_fxEffects.begin(), _fxEffects.end(), matches);
    if (count == 0) throw platform::ArgumentError("FX effect with ID: " + id + " does't exists!");
    // A duplicate identifier is only logged; find_if below stops at the first match, so list order
    // decides which template is used.
    if (count > 1) platform::Log::Warning("Dublicate detected at ID: " + id + ". Selecting first");

    const FXEffect& prototype = std::find_if(_fxEffects.begin(), _fxEffects.end(), matches)->Value();
    platform::SceneObject& copy = platform::ObjectCloner::Clone(prototype.GetObject());
    auto* effect = copy.GetComponent<FXEffect>();
    effect->Initialize();
    return *effect;
}

}  // namespace Core::FX
