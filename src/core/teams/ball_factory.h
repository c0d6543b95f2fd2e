#pragma once

#include <optional>

#include "core/ball_system/ball_settings.h"
#include "core/ball_system/i_ball_factory.h"
#include "core/fx/fx_player.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"

namespace platform {
class IHapticsPlayer;
class World;
}  // namespace platform
namespace Core::BallSystem {
class Ball;
}

namespace Core::Teams {

/// Authored in each team's `TeamData`: makes that team's balls from its ball template.
class BallFactory : public BallSystem::IBallFactory {
public:
    static void Reflect(platform::TypeBuilder<BallFactory>& type);

    /// Keeps the world the balls are made in and the effects registry handed to each ball.
    /// Repeated calls simply store them again.
    void Initalize(platform::World& world, const FX::FXPlayer& fxPlayer);
    bool IsInitialized() const { return _isInitialzed; }

    /// A new ball from the template; `ApplicationError` "BallFactory not initialized. Use
    /// Initialize()" before `Initalize`, and then no ball is made.
    BallSystem::IBall& Create() override;
    /// The instantiation step of `Create`: the template copied and its `Ball` initialised.
    BallSystem::Ball& InstantiateBall();

    /// Where the balls' small vibration on a hit goes; none plays nothing.
    void SetHapticsPlayer(platform::IHapticsPlayer* hapticsPlayer) { _hapticsPlayer = hapticsPlayer; }

    const platform::AssetRef& BallTemplate() const { return _ball; }
    const BallSystem::BallSettings& Settings() const { return _settings; }

private:
    platform::AssetRef _ball;
    BallSystem::BallSettings _settings;
    std::optional<FX::FXPlayer> _fxPlayer;
    bool _isInitialzed = false;
    platform::World* _world = nullptr;
    platform::IHapticsPlayer* _hapticsPlayer = nullptr;
};

}  // namespace Core::Teams
