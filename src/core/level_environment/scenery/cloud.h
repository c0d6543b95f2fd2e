#pragma once

#include <string>

#include "platform/content/reflection.h"
#include "platform/math/random.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace Core::LevelEnviroment::Enviroment {

/// Scenery that drifts smoothly around where it was placed, driven by noise: on each axis
/// between its starting coordinate and about `_moveAmplitude` more.
class Cloud : public platform::Component {
public:
    Cloud();
    static void Reflect(platform::TypeBuilder<Cloud>& type);
    std::string TypeName() const override { return "Cloud"; }

    float MoveFrequence() const { return _moveFrequence; }
    float MoveAmplitude() const { return _moveAmplitude; }
    platform::Vec3 InitialSeed() const { return _initialSeed; }
    platform::Vec3 InitialPosition() const { return _initialPosition; }

    void Awake() override;
    void Update() override;

private:
    float _moveFrequence = 1.0f;
    float _moveAmplitude = 1.0f;
    platform::Vec3 _initialSeed;
    platform::Random _random;
    platform::Vec3 _initialPosition;
    float _time = 0.0f;
};

}  // namespace Core::LevelEnviroment::Enviroment
