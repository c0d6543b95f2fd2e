/*
 * Makes balls by copying an authored template and handing each copy the settings, effects and
 * haptics held here. `Initalize` must come first, and a haptics player set later reaches only the
 * balls made after it.
 */
#include "core/teams/ball_factory.h"

#include "platform/content/field_rules.h"

#include "core/ball_system/ball.h"
#include "platform/base/error.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"

SIEGEBALL_RECORD(Core::Teams::BallFactory, "BallFactory")

namespace Core::Teams {

void BallFactory::Reflect(platform::TypeBuilder<BallFactory>& type) {
    type.Field("_ball", &BallFactory::_ball)
        .Required()
        .Rule(platform::FieldRules::NotEmpty)
        .Field("_settings", &BallFactory::_settings);
}

void BallFactory::Initalize(platform::World& world, const FX::FXPlayer& fxPlayer) {
    _world = &world;
    // The effects registry is copied, while the world is kept as a pointer and must outlive the
    // factory's use.
    _fxPlayer = fxPlayer;
    _isInitialzed = true;
}

BallSystem::IBall& BallFactory::Create() {
    if (!_isInitialzed) throw platform::ApplicationError("BallFactory not initialized. Use Initialize()");
    return InstantiateBall();
}

BallSystem::Ball& BallFactory::InstantiateBall() {
    // Checked again because this method is public and can be called without `Create`.
    if (_world == nullptr) throw platform::ApplicationError("BallFactory not initialized. Use Initialize()");
    platform::SceneObject& object = _world->Service<platform::ContentLoader>().Instantiate(_ball);
    auto* ball = object.GetComponent<BallSystem::Ball>();
    if (ball == nullptr) {
        // The copy is already in the world by now, so it is destroyed before the throw and a wrong
        // template leaves no stray object.
        _world->Destroy(object);
        throw platform::ApplicationError("Ball template " + _ball.path + " has no Ball on its root");
    }
    ball->Initialize(*this, _settings);
    if (_fxPlayer) ball->InitializeFXUser(*_fxPlayer);
    ball->SetHapticsPlayer(_hapticsPlayer);
    return *ball;
}

}  // namespace Core::Teams
