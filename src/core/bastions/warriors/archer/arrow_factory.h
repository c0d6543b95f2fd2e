#pragma once

#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"

namespace platform {
class IHapticsPlayer;
class World;
}  // namespace platform

namespace Core::FX {
class FXPlayer;
}

namespace Core::Bastions::Warriors::Archer {

class Arrow;

/// Makes an archer's arrows from its two templates, ordinary and explosive.
class ArrowFactory {
public:
    static void Reflect(platform::TypeBuilder<ArrowFactory>& type);

    /// Keeps the effects registry handed to every arrow, and the world arrows are made in.
    void Initialize(const FX::FXPlayer& fxPlayer, platform::World& world);

    /// Handed to every explosive arrow made, for its hit vibration; none by default.
    void SetHapticsPlayer(platform::IHapticsPlayer* hapticsPlayer) { _hapticsPlayer = hapticsPlayer; }

    Arrow& CreateDefaultArrow();
    Arrow& CreateExplosiveArrow();
    Arrow& Create(bool isExplosive) { return isExplosive ? CreateExplosiveArrow() : CreateDefaultArrow(); }

    const platform::AssetRef& DefaultArrowTemplate() const { return _arrow; }
    const platform::AssetRef& ExplosiveArrowTemplate() const { return _explosiveArrow; }

private:
    Arrow& CreateFrom(const platform::AssetRef& arrowTemplate);

    platform::AssetRef _arrow;
    platform::AssetRef _explosiveArrow;
    const FX::FXPlayer* _fxPlayer = nullptr;
    platform::World* _world = nullptr;
    platform::IHapticsPlayer* _hapticsPlayer = nullptr;
};

}  // namespace Core::Bastions::Warriors::Archer
