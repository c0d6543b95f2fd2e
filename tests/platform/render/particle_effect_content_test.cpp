/*
 * Builds three particle effects purely by writing fields found by name in the type registry, then
 * runs them for two seconds and checks how each one ends. SetField writes a single field, Effect
 * wraps a list of such writes into an object template, and World::Instantiate turns that into a
 * live object. The fire loops, the spark destroys its object and the explosion deactivates its
 * own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/content/reflection.h"
#include "platform/render/particle_emitter.h"
#include "platform/time/headless_app.h"

namespace platform {
namespace {

using Burst = ParticleEmitter::Burst;
using Range = ParticleEmitter::Range;

/// Sets one field by its content name, the way the content loader does.
template <typename T>
void SetField(Component& component, const std::string& name, T value) {
    // The value goes in through an untyped address, so T has to be exactly the field's type: 40.0f
    // for a float, not 40.
    const TypeInfo* info = TypeRegistry::Instance().TypeOf(component);
    ASSERT_NE(info, nullptr);
    const FieldInfo* field = info->FindField(name);
    ASSERT_NE(field, nullptr) << name;
    *static_cast<T*>(field->address(info->self(&component))) = std::move(value);
}

/// A template of one object with one emitter whose fields are set by name only.
ObjectTemplate Effect(const char* name, std::function<void(Component&)> fields) {
    const TypeInfo* info = TypeRegistry::Instance().Find("ParticleEmitter");
    ObjectTemplate tree;
    tree.name = name;
    // The setter captures fields by value because it is stored in the returned template and
    // outlives this call's argument.
    tree.components.push_back({"ParticleEmitter", info->createComponent,
                               [fields](Component& c, const InstanceMap&) { fields(c); }});
    return tree;
}

TEST(ParticleEffectContentTest, EffectsAreBuiltFromAuthoredFieldsAlone) {
    HeadlessApp app(3);
    World& world = app.GetWorld();
    world.SetRethrowExceptions(true);

    SceneObject& fire = world.Instantiate(Effect("fire", [](Component& c) {
        SetField(c, "looping", true);
        SetField(c, "rateOverTime", 40.0f);
        SetField(c, "startLifetime", Range{0.5f, 0.9f});
        SetField(c, "startSpeed", Range{0.5f, 1.2f});
        SetField(c, "coneAngle", 15.0f);
        SetField(c, "shapeRadius", 0.2f);
        SetField(c, "gravityModifier", -0.2f);
        SetField(c, "startColor", Color{1.0f, 0.8f, 0.2f, 1.0f});
        SetField(c, "endColor", Color{0.8f, 0.1f, 0.0f, 0.0f});
        SetField(c, "sizeOverLifetime", ValueCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f));
        SetField(c, "additive", true);
        SetField(c, "sprite", AssetRef{"soft"});
    }));
    SceneObject& spark = world.Instantiate(Effect("hit spark", [](Component& c) {
        SetField(c, "duration", 0.1f);
        SetField(c, "bursts", std::vector<Burst>{{0.0f, 12}});
        SetField(c, "startLifetime", Range{0.15f, 0.3f});
        SetField(c, "startSpeed", Range{4.0f, 8.0f});
        SetField(c, "coneAngle", 60.0f);
        SetField(c, "gravityModifier", 1.0f);
        SetField(c, "stopAction", ParticleEmitter::StopAction::Destroy);
    }));
    SceneObject& explosion = world.Instantiate(Effect("explosion", [](Component& c) {
        SetField(c, "duration", 0.2f);
        SetField(c, "bursts", std::vector<Burst>{{0.0f, 60}, {0.1f, 20}});
        SetField(c, "startLifetime", Range{0.6f, 1.0f});
        SetField(c, "startSpeed", Range{3.0f, 6.0f});
        SetField(c, "coneAngle", 180.0f);
        SetField(c, "drag", 3.0f);
        SetField(c, "startSize", Range{0.3f, 0.6f});
        SetField(c, "sizeOverLifetime", ValueCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f));
        SetField(c, "stopAction", ParticleEmitter::StopAction::Deactivate);
    }));
    // Taken before the first step, because the spark's object will be gone later and only a Ref
    // can still be asked about it.
    Ref<SceneObject> sparkRef(&spark);
    ParticleEmitter& fireFx = *fire.GetComponent<ParticleEmitter>();
    ParticleEmitter& blast = *explosion.GetComponent<ParticleEmitter>();

    app.Step(12);  // 0.2 s
    // 60 at the start plus 20 at 0.1 s; the shortest lifetime is 0.6 s, so none has died yet.
    EXPECT_EQ(blast.ParticleCount(), 80);
    float speedUp = 0.0f, speedDown = 0.0f;
    for (const auto& p : blast.Particles()) {
        speedUp = std::max(speedUp, p.velocity.y);
        speedDown = std::min(speedDown, p.velocity.y);
    }
    EXPECT_GT(speedUp, 1.0f);  // every way, not a cone
    EXPECT_LT(speedDown, -1.0f);

    // The spark is over after at most about 0.1 + 0.3 s. The explosion's last particles are born
    // at 0.1 s and live up to 1 s, so it ends near 1.1 s.
    app.Step(108);           // 2 s in all
    EXPECT_FALSE(sparkRef);  // burst, fell, died, destroyed itself
    EXPECT_FALSE(explosion.IsActiveSelf());
    // The fire keeps going at about its rate times its mean lifetime, rising.
    EXPECT_GT(fireFx.ParticleCount(), 15);
    // 40 a second times a mean lifetime of 0.7 s gives about 28, and the limits of 15 and 45 leave
    // room for chance.
    EXPECT_LT(fireFx.ParticleCount(), 45);
    for (const auto& p : fireFx.Particles()) {
        EXPECT_GE(p.position.y, -0.2f - 1e-4f);  // born within the shape radius
        // The negative gravity modifier pushes upwards, so no particle turns back down.
        EXPECT_GT(p.velocity.y, 0.0f);
        EXPECT_LT(p.color.a, 1.0f + 1e-6f);
    }
    EXPECT_TRUE(fireFx.Additive());
    EXPECT_EQ(fireFx.Sprite().path, "soft");
}

}  // namespace
}  // namespace platform
