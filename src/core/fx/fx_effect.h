#pragma once

#include <string>

#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/time/sequence.h"

namespace Core::FX {

/// Root component of an effect template. An instance made by `FXPlayer::Create` is configured
/// with the chain setters and started with `Play`; with a lifetime it destroys itself.
class FXEffect : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<FXEffect>& type);
    std::string TypeName() const override { return "FXEffect"; }

    /// The identifier the registry finds this template by.
    const std::string& ID() const { return _id; }
    bool IsInitialized() const { return _isInitialized; }
    bool IsPlaying() const { return _isPlaying; }
    /// Lifetime after `Play` in seconds; -1 when the effect has no timed stop.
    float StopTime() const { return _stopTime; }
    platform::Vec3 PlayPosition() const { return _playPosition; }
    platform::SceneObject* PlayParent() const { return _playParent.Get(); }

    /// Marks the instance initialised and hides it; an instance is initialised once.
    void Initialize();
    /// The world position `Play` puts the effect at.
    FXEffect& AtPosition(platform::Vec3 position);
    /// The object `Play` attaches the effect to (none: stays without a parent).
    FXEffect& SetParent(platform::SceneObject* parent);
    /// Seconds of game time the effect lives after `Play`.
    FXEffect& StopAfter(float time);
    /// Shows the effect where it was placed and starts its lifetime.
    FXEffect& Play();

private:
    void ThrowIfPlaying() const;
    platform::Sequence StopAfterDelay(float seconds);

    std::string _id;
    bool _isInitialized = false;
    float _stopTime = -1.0f;
    bool _isPlaying = false;
    platform::Vec3 _playPosition;
    platform::Ref<platform::SceneObject> _playParent;
};

}  // namespace Core::FX
