/*
 * Collects blast handlers as solid colliders enter and leave the arrow's trigger volume, and turns
 * that list into an explosion when the arrow makes its valid contact. The contact plays the
 * haptics, sets off the blast and then lets the base class end the flight. Within the blast,
 * handlers are told first, then the exploder fires, then the fire effect starts.
 */
#include "core/bastions/warriors/archer/explosive_arrow.h"

#include <algorithm>

#include "core/bastions/warriors/bastion_exploder.h"
#include "core/bastions/warriors/i_projectile_explosion_handler.h"
#include "core/fx/fx_effect.h"
#include "core/fx/fx_player.h"
#include "platform/content/field_rules.h"
#include "platform/haptics/haptics_player.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(Core::Bastions::Warriors::Archer::ExplosiveArrow, "ExplosiveArrow")

namespace Core::Bastions::Warriors::Archer {

void ExplosiveArrow::Reflect(platform::TypeBuilder<ExplosiveArrow>& type) {
    type.Inherit<Arrow>()
        .Field("_explosionForce", &ExplosiveArrow::_explosionForce)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_explosionRadius", &ExplosiveArrow::_explosionRadius)
        .Rule(platform::FieldRules::NotNegative);
}

void ExplosiveArrow::Initialize(const FX::FXPlayer& fxPlayer) {
    Arrow::Initialize(fxPlayer);
    _exploder.Reset(GetComponent<BastionExploder>());
}

void ExplosiveArrow::OnTriggerEnter(platform::Collider& other) {
    // Only solid colliders entering the blast volume; the arrow passing other triggers is not.
    if (other.IsTrigger()) return;
    // The collider's own object is asked first, then the object of its body, because a limb
    // collider may sit on a child object that has no handler itself.
    if (auto* handler = other.GetObject().GetComponent<IProjectileExplosionHandler>()) {
        _affectedHandlers.emplace_back(handler);
    } else if (platform::RigidBody* body = other.AttachedBody()) {
        if (auto* owner = body->GetObject().GetComponent<IProjectileExplosionHandler>())
            _affectedHandlers.emplace_back(owner);
    }
}

void ExplosiveArrow::OnTriggerExit(platform::Collider& other) {
    IProjectileExplosionHandler* handler = other.GetObject().GetComponent<IProjectileExplosionHandler>();
    if (handler == nullptr) {
        if (platform::RigidBody* body = other.AttachedBody())
            handler = body->GetObject().GetComponent<IProjectileExplosionHandler>();
    }
    if (handler == nullptr) return;
    // Only one entry goes per exit. A handler with three colliders inside is listed three times
    // and stays listed until the third one leaves.
    const auto found = std::find_if(_affectedHandlers.begin(), _affectedHandlers.end(),
                                    [&](const auto& ref) { return ref.Get() == handler; });
    if (found != _affectedHandlers.end()) _affectedHandlers.erase(found);
}

void ExplosiveArrow::OnArrowCollision(const platform::Contact& collision) {
    if (_hapticsPlayer != nullptr) _hapticsPlayer->PlayConstant(0.05f, 0.5f, 0.02f);
    // The blast needs the arrow's position and its current handler list, so it runs before the
    // base call ends the flight and hides the arrow.
    Explode();
    Arrow::OnArrowCollision(collision);
}

void ExplosiveArrow::Explode() {
    const platform::Vec3 position = GetObject().Position();
    // Copied: a handler told of the blast may take itself (and its colliders) out of the list.
    const std::vector<platform::Ref<IProjectileExplosionHandler>> handlers = _affectedHandlers;
    for (const auto& ref : handlers) {
        if (IProjectileExplosionHandler* handler = ref.Get())
            handler->OnExplosion(position, _explosionForce, _explosionRadius);
    }
    // The exploder is optional; without it the handlers are still told and the fire still plays.
    // Mind the argument order: radius comes before force here, but after it in `OnExplosion`. Both
    // default to 5, so a swap would not show with default values.
    if (BastionExploder* exploder = _exploder.Get())
        exploder->Explode(_explosionRadius, _explosionForce, 1.0f);
    if (FXPlayer != nullptr)
        FXPlayer->Create("FireExplosion").AtPosition(position).StopAfter(kFireFXTime).Play();
}

}  // namespace Core::Bastions::Warriors::Archer
