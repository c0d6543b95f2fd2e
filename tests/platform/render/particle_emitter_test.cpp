/*
 * Steps a headless world frame by frame and checks the particle emitter's counts, motion, timing
 * and end of life against numbers worked out by hand. The fixture makes an emitter on an inactive
 * object; a test sets its fields, activates the object and only then steps, at 60 frames a second.
 * Long lifetimes are used where a count should equal the number emitted so far. The last test runs
 * separate worlds to compare seeds.
 */
#include "platform/render/particle_emitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/time/headless_app.h"

namespace platform {
namespace {

using Range = ParticleEmitter::Range;

class ParticleEmitterTest : public ::testing::Test {
protected:
    ParticleEmitterTest() { app.GetWorld().SetRethrowExceptions(true); }

    /// An emitter on an inactive object, so that it starts playing with its settings complete.
    ParticleEmitter& MakeEmitter(const char* name = "fx") {
        object = &app.GetWorld().CreateObject(name);
        object->SetActive(false);
        return object->AddComponent<ParticleEmitter>();
    }

    HeadlessApp app;
    // Set by MakeEmitter, which a test has to call first. The world owns the object.
    SceneObject* object = nullptr;
};

TEST_F(ParticleEmitterTest, BurstSpawnsItsCountAndEveryParticleDiesByItsLifetime) {
    ParticleEmitter& fx = MakeEmitter();
    fx.SetDuration(0.1f);
    fx.SetBursts({{0.0f, 25}});
    fx.SetStartLifetime({0.3f, 0.6f});
    object->SetActive(true);
    app.Step();
    ASSERT_EQ(fx.ParticleCount(), 25);
    // Noted at birth, so that the loop below can predict the count of survivors for each frame.
    std::vector<float> lifetimes;
    for (const auto& p : fx.Particles()) lifetimes.push_back(p.lifetime);
    EXPECT_GE(*std::min_element(lifetimes.begin(), lifetimes.end()), 0.3f);
    EXPECT_LE(*std::max_element(lifetimes.begin(), lifetimes.end()), 0.6f);
    // A spread above 0.05 shows that lifetimes are drawn from the range and not all the same.
    EXPECT_GT(*std::max_element(lifetimes.begin(), lifetimes.end()) -
                  *std::min_element(lifetimes.begin(), lifetimes.end()),
              0.05f);
    // Newborns have age 0 after the step that spawns them, so frame 1 is age 1/60. A lifetime of
    // 0.31 survives frame 18 (0.300 s) and is gone at frame 19 (0.317 s). Frame 40 is past the
    // longest lifetime of 0.6 s.
    for (int frame = 1; frame <= 40; ++frame) {
        app.Step();
        const float age = static_cast<float>(frame) / 60.0f;
        const auto expected =
            std::count_if(lifetimes.begin(), lifetimes.end(), [&](float l) { return l > age + 1e-4f; });
        EXPECT_EQ(fx.ParticleCount(), expected) << "at age " << age;
        for (const auto& p : fx.Particles()) EXPECT_LT(p.age, p.lifetime);
    }
    EXPECT_EQ(fx.ParticleCount(), 0);
    EXPECT_FALSE(fx.IsAlive());
}

TEST_F(ParticleEmitterTest, TimeScaleZeroFreezesTheEffect) {
    ParticleEmitter& fx = MakeEmitter();
    fx.SetLooping(true);
    fx.SetRateOverTime(50.0f);
    fx.SetStartSpeed({1.0f, 3.0f});
    fx.SetGravityModifier(1.0f);
    object->SetActive(true);
    app.Step(20);
    ASSERT_GT(fx.ParticleCount(), 0);
    // A copy, to compare with the emitter's own list after more steps.
    const std::vector<ParticleEmitter::Particle> before = fx.Particles();
    app.GetWorld().Time().timeScale = 0.0f;
    app.Step(30);
    ASSERT_EQ(fx.ParticleCount(), static_cast<int>(before.size()));
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(fx.Particles()[i].position, before[i].position);
        EXPECT_FLOAT_EQ(fx.Particles()[i].age, before[i].age);
    }
    app.GetWorld().Time().timeScale = 1.0f;
    app.Step();
    // Time runs again, so the effect was only held and not ended.
    EXPECT_FALSE(fx.Particles()[0].position == before[0].position);
}

TEST_F(ParticleEmitterTest, RateEmitsOverTheDurationThenStops) {
    ParticleEmitter& fx = MakeEmitter();
    fx.SetDuration(2.0f);
    fx.SetRateOverTime(30.0f);
    // Outlasts the test, so the count is the total emitted.
    fx.SetStartLifetime({10.0f, 10.0f});
    object->SetActive(true);
    app.Step(60);
    EXPECT_NEAR(fx.ParticleCount(), 30, 1);
    EXPECT_TRUE(fx.IsEmitting());
    // 130 frames are 2.17 s, past the 2 s duration: 2 × 30 = 60 particles, give or take one at a
    // frame boundary.
    app.Step(70);
    EXPECT_NEAR(fx.ParticleCount(), 60, 1);
    EXPECT_FALSE(fx.IsEmitting());
    const int total = fx.ParticleCount();
    app.Step(30);
    EXPECT_EQ(fx.ParticleCount(), total);
    // Emission is over, but an emitter counts as alive while its particles are.
    EXPECT_TRUE(fx.IsAlive());
}

TEST_F(ParticleEmitterTest, LoopingRepeatsItsBurstsEveryCycleAfterTheDelay) {
    ParticleEmitter& fx = MakeEmitter();
    fx.SetDuration(0.5f);
    fx.SetLooping(true);
    fx.SetStartDelay(0.2f);
    // Deliberately out of time order. With the delay, cycles start at 0.2, 0.7 and 1.2 s, so the
    // bursts fall on about frames 12 (5), 27 (3), 42 (5), 57 (3) and 72 (5). The checkpoints lie
    // between them: 5, 8, 13, 16, 21.
    fx.SetBursts({{0.25f, 3}, {0.0f, 5}});
    fx.SetStartLifetime({100.0f, 100.0f});
    object->SetActive(true);
    const struct {
        int frames;  // since the start
        int count;
    } checkpoints[] = {{6, 0}, {18, 5}, {33, 8}, {50, 13}, {62, 16}, {80, 21}};
    int stepped = 0;
    for (const auto& checkpoint : checkpoints) {
        // Step takes a number of further frames, while the checkpoints count from the start.
        app.Step(checkpoint.frames - stepped);
        stepped = checkpoint.frames;
        EXPECT_EQ(fx.ParticleCount(), checkpoint.count) << "after " << stepped << " frames";
    }
}

TEST_F(ParticleEmitterTest, DeactivatingStopsAndClearsAndActivatingPlaysAgain) {
    ParticleEmitter& fx = MakeEmitter();
    fx.SetBursts({{0.0f, 10}});
    object->SetActive(true);
    app.Step();
    EXPECT_EQ(fx.ParticleCount(), 10);
    object->SetActive(false);
    // No step in between: deactivating clears the particles at once.
    EXPECT_EQ(fx.ParticleCount(), 0);
    EXPECT_FALSE(fx.IsAlive());
    object->SetActive(true);
    app.Step();
    EXPECT_EQ(fx.ParticleCount(), 10);
    // Stop ends the emission; what is alive lives on.
    fx.Stop();
    EXPECT_TRUE(fx.IsAlive());
    app.Step();
    EXPECT_EQ(fx.ParticleCount(), 10);
}

TEST_F(ParticleEmitterTest, ParticlesFlyInsideTheConeFallAndChangeOverTheirLife) {
    ParticleEmitter& fx = MakeEmitter();
    fx.SetBursts({{0.0f, 200}});
    fx.SetConeAngle(30.0f);
    fx.SetDirection(Vec3::Forward());
    fx.SetStartSpeed({2.0f, 2.0f});
    fx.SetStartLifetime({1.0f, 1.0f});
    fx.SetStartSize({0.4f, 0.4f});
    fx.SetSizeOverLifetime(ValueCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
    fx.SetStartColor({1.0f, 0.5f, 0.0f, 1.0f});
    fx.SetEndColor({0.0f, 0.5f, 1.0f, 0.0f});
    object->SetPositionAndRotation({1.0f, 2.0f, 3.0f}, Quat::Euler(0.0f, 90.0f, 0.0f));  // forward is +x
    object->SetActive(true);
    app.Step();
    ASSERT_EQ(fx.ParticleCount(), 200);
    float widest = 0.0f;
    for (const auto& p : fx.Particles()) {
        EXPECT_EQ(p.position, (Vec3{1.0f, 2.0f, 3.0f}));
        // Rounding can push the dot product just past 1, where acos would give NaN, hence the
        // clamp.
        const float angle =
            std::acos(std::clamp(Vec3::Dot(p.velocity.Normalized(), Vec3::Right()), -1.0f, 1.0f));
        widest = std::max(widest, angle * 180.0f / 3.14159265f);
        EXPECT_NEAR(p.velocity.Magnitude(), 2.0f, 1e-4f);
    }
    EXPECT_LE(widest, 30.01f);
    EXPECT_GT(widest, 20.0f);  // they do spread

    // Switched on only now, so that the launch speeds above were measured without gravity.
    fx.SetGravityModifier(1.0f);
    const ParticleEmitter::Particle first = fx.Particles()[0];
    app.Step(30);  // half their life
    const ParticleEmitter::Particle& p = fx.Particles()[0];
    // After 0.5 s the fall adds 9.81 × 0.5 ≈ 4.9 downwards, and size and colour are halfway: 0.4
    // to 0 gives 0.2, red 1 to 0 gives 0.5.
    EXPECT_NEAR(p.velocity.y, first.velocity.y - 9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(p.size, 0.2f, 1e-3f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
}

TEST_F(ParticleEmitterTest, MaxParticlesCapsTheEffect) {
    ParticleEmitter& fx = MakeEmitter();
    fx.SetBursts({{0.0f, 50}, {0.1f, 50}});
    fx.SetMaxParticles(64);
    object->SetActive(true);
    // Past the second burst at 0.1 s. With the first 50 alive, only 14 of the next 50 fit.
    app.Step(10);
    EXPECT_EQ(fx.ParticleCount(), 64);
}

TEST_F(ParticleEmitterTest, FinishedEffectDestroysItsObjectWhenAskedTo) {
    ParticleEmitter& fx = MakeEmitter("puff");
    fx.SetDuration(0.05f);
    fx.SetBursts({{0.0f, 4}});
    fx.SetStartLifetime({0.2f, 0.2f});
    fx.SetStopAction(ParticleEmitter::StopAction::Destroy);
    Ref<SceneObject> puff(object);
    object->SetActive(true);
    // At 0.1 s emission has ended but the particles live until about 0.2 s, and the object has to
    // stay for them. At 16 frames, 0.27 s, both are gone.
    app.Step(6);
    EXPECT_TRUE(puff);
    app.Step(10);
    EXPECT_FALSE(puff);
}

TEST(ParticleEmitterDeterminismTest, SameSeedSameParticles) {
    auto run = [](std::uint64_t worldSeed, int emitterSeed) {
        HeadlessApp app(worldSeed);
        SceneObject& object = app.GetWorld().CreateObject("spark");
        object.SetActive(false);
        ParticleEmitter& fx = object.AddComponent<ParticleEmitter>();
        fx.SetBursts({{0.0f, 20}});
        fx.SetConeAngle(180.0f);
        fx.SetShapeRadius(0.5f);
        fx.SetStartSpeed({1.0f, 5.0f});
        fx.SetSeed(emitterSeed);
        object.SetActive(true);
        app.Step(5);
        // Positions are copied out because the world ends with this call.
        std::vector<Vec3> positions;
        for (const auto& p : fx.Particles()) positions.push_back(p.position);
        return positions;
    };
    // With emitter seed 0 the result follows the world's seed.
    EXPECT_EQ(run(1, 0), run(1, 0));
    EXPECT_NE(run(1, 0), run(2, 0));
    // Its own seed makes an emitter independent of the world's.
    EXPECT_EQ(run(1, 7), run(2, 7));
}

}  // namespace
}  // namespace platform
