/*
 * Builds arrows that are ready to launch from two authored templates. Both creation methods share
 * one path, which instantiates the template in the world, finds its Arrow, initializes it with the
 * effects registry and returns a reference. `Initialize` has to run first, since that path throws
 * without a world and a registry.
 */
#include "core/bastions/warriors/archer/arrow_factory.h"

#include "core/bastions/warriors/archer/arrow.h"
#include "core/bastions/warriors/archer/explosive_arrow.h"
#include "platform/base/error.h"
#include "platform/content/content_loader.h"
#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

SIEGEBALL_RECORD(Core::Bastions::Warriors::Archer::ArrowFactory, "ArrowFactory")

namespace Core::Bastions::Warriors::Archer {

void ArrowFactory::Reflect(platform::TypeBuilder<ArrowFactory>& type) {
    type.Field("_arrow", &ArrowFactory::_arrow)
        .Rule(platform::FieldRules::NotEmpty)
        .Required()
        .Field("_explosiveArrow", &ArrowFactory::_explosiveArrow)
        .Rule(platform::FieldRules::NotEmpty)
        .Required();
}

void ArrowFactory::Initialize(const FX::FXPlayer& fxPlayer, platform::World& world) {
    // Only the addresses are kept, so both objects must outlive the factory's use of them.
    _fxPlayer = &fxPlayer;
    _world = &world;
}

Arrow& ArrowFactory::CreateDefaultArrow() {
    return CreateFrom(_arrow);
}

Arrow& ArrowFactory::CreateExplosiveArrow() {
    return CreateFrom(_explosiveArrow);
}

Arrow& ArrowFactory::CreateFrom(const platform::AssetRef& arrowTemplate) {
    if (_world == nullptr || _fxPlayer == nullptr)
        throw platform::InvalidOperationError("ArrowFactory is used before Initialize");
    platform::SceneObject& object = _world->Service<platform::ContentLoader>().Instantiate(arrowTemplate);
    auto* arrow = object.GetComponent<Arrow>();
    if (arrow == nullptr) {
        // The instance already exists by now, so it is removed before the throw; otherwise a
        // failed call would leave a stray object behind.
        _world->Destroy(object);
        throw platform::MissingReferenceError("The arrow template '" + arrowTemplate.path + "' has no Arrow");
    }
    arrow->Initialize(*_fxPlayer);
    // An ordinary arrow fails this cast and gets no haptics player.
    if (auto* explosive = dynamic_cast<ExplosiveArrow*>(arrow)) explosive->SetHapticsPlayer(_hapticsPlayer);
    return *arrow;
}

}  // namespace Core::Bastions::Warriors::Archer
