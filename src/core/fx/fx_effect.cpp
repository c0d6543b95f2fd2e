/*
 * Runs one played instance of an effect, from hidden copy to timed removal. Initialize hides the
 * object, the chain setters store position, parent and lifetime, and Play applies them together.
 * The playing flag locks the setters from then on, and a lifetime, if set, ends in the object's
 * destruction.
 */
#include "core/fx/fx_effect.h"

#include "platform/base/error.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(Core::FX::FXEffect, "FXEffect")

namespace Core::FX {

void FXEffect::Reflect(platform::TypeBuilder<FXEffect>& type) {
    // Only the identifier is authored; the rest is the state of one played instance.
    type.Field("_id", &FXEffect::_id);
}

void FXEffect::Initialize() {
    if (_isInitialized) {
        throw platform::InvalidOperationError("FX effect '" + _id + "' is already initialized");
    }
    _isInitialized = true;
    GetObject().SetActive(false);
}

FXEffect& FXEffect::AtPosition(platform::Vec3 position) {
    // Play reads the stored settings once, so a change made later would have no effect; the
    // setters throw instead.
    ThrowIfPlaying();
    _playPosition = position;
    return *this;
}

FXEffect& FXEffect::SetParent(platform::SceneObject* parent) {
    ThrowIfPlaying();
    _playParent.Reset(parent);
    return *this;
}

FXEffect& FXEffect::StopAfter(float time) {
    ThrowIfPlaying();
    // Keeps real lifetimes positive, so none can equal the -1 that Play takes as no timed stop.
    if (time <= 0.0f) throw platform::ArgumentError("Time must be larger than 0");
    _stopTime = time;
    return *this;
}

FXEffect& FXEffect::Play() {
    _isPlaying = true;
    platform::SceneObject& object = GetObject();
    object.SetActive(true);
    if (platform::SceneObject* parent = _playParent.Get()) object.SetParent(parent, true);
    // Placed after parenting, so the effect stands at that world point whatever the parent.
    object.SetPosition(_playPosition);
    if (_stopTime != -1.0f) StartSequence(StopAfterDelay(_stopTime));
    return *this;
}

void FXEffect::ThrowIfPlaying() const {
    if (_isPlaying)
        throw platform::InvalidOperationError("Forbidden to apply additional settings while playing");
}

platform::Sequence FXEffect::StopAfterDelay(float seconds) {
    co_await platform::WaitSeconds(seconds);
    GetWorld().Destroy(GetObject());
    _isPlaying = false;
}

}  // namespace Core::FX
