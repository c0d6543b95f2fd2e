/*
 * Moves a piece of scenery by sampling a noise curve once per axis. Awake draws three offsets from
 * a generator of its own and records where the object stands; Update then adds up frame time and
 * places the object afresh from that record. Awake must come first, since Update reads both.
 */
#include "core/level_environment/scenery/cloud.h"

#include "platform/content/field_rules.h"
#include "platform/math/perlin.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/game_time.h"

SIEGEBALL_COMPONENT(Core::LevelEnviroment::Enviroment::Cloud, "Cloud")

namespace Core::LevelEnviroment::Enviroment {

Cloud::Cloud() = default;

void Cloud::Reflect(platform::TypeBuilder<Cloud>& type) {
    type.Field("_moveFrequence", &Cloud::_moveFrequence)
        .Rule(platform::FieldRules::NotNegative)
        .Field("_moveAmplitude", &Cloud::_moveAmplitude)
        .Rule(platform::FieldRules::NotNegative);
}

void Cloud::Awake() {
    // The cloud's own generator is seeded from the world's, so a run with one seed drifts the
    // same way every time.
    _random.Seed(static_cast<std::uint64_t>(GetWorld().Random().Range(0, 1 << 30)));
    // Each axis gets its own offset, so the three don't move in step. A draw of 70000 becomes
    // 20000.
    const int a = _random.Range(0, 100000);
    const int b = _random.Range(0, 100000);
    const int c = _random.Range(0, 100000);
    _initialSeed = {static_cast<float>(a - 50000), static_cast<float>(b - 50000),
                    static_cast<float>(c - 50000)};
    _initialPosition = GetObject().Position();
}

void Cloud::Update() {
    _time += Time().deltaTime;
    auto drift = [this](float seed) {
        return _moveAmplitude * platform::Perlin::Noise((seed + _time) * _moveFrequence, 0.0f);
    };
    // Placed from the recorded position, not the last one, so offsets never pile up.
    GetObject().SetPosition(_initialPosition + platform::Vec3(drift(_initialSeed.x), drift(_initialSeed.y),
                                                              drift(_initialSeed.z)));
}

}  // namespace Core::LevelEnviroment::Enviroment
