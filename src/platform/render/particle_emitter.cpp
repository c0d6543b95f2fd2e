/*
 * Simulates a particle effect on the CPU: each step ages and moves the live particles, then spawns
 * the ones that fell due, then checks whether the effect has run out. Play seeds the random source
 * and rewinds the cycle clock, which Simulate then advances through EmitDue. Both the timed
 * emission and direct Emit calls end in Spawn, which fills in one particle from the configured
 * ranges. The particle list, the clock and the fractional emission debt carry over from step to
 * step, so the result depends on the order of these calls.
 */
#include "platform/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/content/field_rules.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
const Vec3 kGravity{0.0f, -9.81f, 0.0f};

/// Two unit vectors perpendicular to `axis` and to each other.
void Basis(Vec3 axis, Vec3& u, Vec3& v) {
    // An axis close to vertical would make the cross product with up nearly zero, so right takes
    // over there. The axis must have unit length, or v will not.
    const Vec3 helper = std::fabs(axis.y) < 0.99f ? Vec3::Up() : Vec3::Right();
    u = Vec3::Cross(helper, axis).Normalized();
    v = Vec3::Cross(axis, u);
}

}  // namespace

// Named before the component that uses them: field descriptions copy the names when first built.
SIEGEBALL_ENUM(platform::ParticleEmitter::StopAction,
               {{"None", ParticleEmitter::StopAction::None},
                {"Deactivate", ParticleEmitter::StopAction::Deactivate},
                {"Destroy", ParticleEmitter::StopAction::Destroy}})
SIEGEBALL_RECORD(platform::ParticleEmitter::Range, "ParticleRange")
SIEGEBALL_RECORD(platform::ParticleEmitter::Burst, "ParticleBurst")
SIEGEBALL_COMPONENT(platform::ParticleEmitter, "ParticleEmitter")

void ParticleEmitter::Range::Reflect(TypeBuilder<Range>& type) {
    type.Field("min", &Range::min).Field("max", &Range::max);
}

// An empty or reversed range yields min and draws nothing from the random source.
float ParticleEmitter::Range::Sample(Random& random) const {
    if (max <= min) return min;
    return random.Range(min, max);
}

void ParticleEmitter::Burst::Reflect(TypeBuilder<Burst>& type) {
    type.Field("time", &Burst::time).Field("count", &Burst::count);
}

void ParticleEmitter::Reflect(TypeBuilder<ParticleEmitter>& type) {
    type.Field("duration", &ParticleEmitter::duration_)
        .Field("looping", &ParticleEmitter::looping_)
        .Field("playOnEnable", &ParticleEmitter::playOnEnable_)
        .Field("startDelay", &ParticleEmitter::startDelay_)
        .Field("rateOverTime", &ParticleEmitter::rateOverTime_)
        .Field("bursts", &ParticleEmitter::bursts_)
        .Field("startLifetime", &ParticleEmitter::startLifetime_)
        .Field("startSpeed", &ParticleEmitter::startSpeed_)
        .Field("startSize", &ParticleEmitter::startSize_)
        .Field("startRotation", &ParticleEmitter::startRotation_)
        .Field("angularVelocity", &ParticleEmitter::angularVelocity_)
        .Field("sizeOverLifetime", &ParticleEmitter::sizeOverLifetime_)
        .Field("startColor", &ParticleEmitter::startColor_)
        .Field("endColor", &ParticleEmitter::endColor_)
        .Field("direction", &ParticleEmitter::direction_)
        .Field("coneAngle", &ParticleEmitter::coneAngle_)
        .Field("shapeRadius", &ParticleEmitter::shapeRadius_)
        .Field("gravityModifier", &ParticleEmitter::gravityModifier_)
        .Field("drag", &ParticleEmitter::drag_)
        .Field("maxParticles", &ParticleEmitter::maxParticles_)
        .Rule(FieldRules::Positive)
        .Field("seed", &ParticleEmitter::seed_)
        .Field("stopAction", &ParticleEmitter::stopAction_)
        .Field("sprite", &ParticleEmitter::sprite_)
        .Field("additive", &ParticleEmitter::additive_);
}

// Restarts the clock but leaves living particles alone. A seed of 0 takes a new one from the
// world's random source; any other value repeats the same sequence.
void ParticleEmitter::Play() {
    const auto seed = seed_ != 0 ? static_cast<std::uint64_t>(seed_)
                                 : static_cast<std::uint64_t>(GetWorld().Random().Range(1, 1 << 30));
    random_.Seed(seed);
    cycleFresh_ = true;
    // Negative time is the delay still to run: a startDelay of 0.5 starts the clock at -0.5.
    cycleTime_ = -std::max(0.0f, startDelay_);
    emitDebt_ = 0.0f;
    emitting_ = true;
    played_ = true;
}

// Leaves played_ set, so the stop action still follows once the effect has run out; OnDisable
// clears it and so skips that action.
void ParticleEmitter::Stop() {
    emitting_ = false;
}

void ParticleEmitter::Clear() {
    particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEmitter::OnEnable() {
    if (playOnEnable_) Play();
}

void ParticleEmitter::OnDisable() {
    emitting_ = false;
    played_ = false;
    particles_.clear();
}

void ParticleEmitter::OnDestroy() {
    emitting_ = false;
    particles_.clear();
}

void ParticleEmitter::Update() {
    Simulate(Time().deltaTime);
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Particles born this step start at age 0 and move from the next one.
    AgeParticles(dt);
    if (emitting_) EmitDue(dt);
    // Finish resets played_, so the stop action runs once per Play, and never for particles that
    // came from Emit alone.
    if (played_ && !IsAlive()) Finish();
}

void ParticleEmitter::AgeParticles(float dt) {
    const Vec3 gravity = kGravity * gravityModifier_;
    // Exponential decay makes the damping independent of the step length: two half steps multiply
    // to the same factor as one whole step.
    const float keep = drag_ > 0.0f ? std::exp(-drag_ * dt) : 1.0f;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order does not matter to the renderer, so the last particle fills the gap.
            p = particles_.back();
            // The index stays put, so the particle moved into this place is still aged in this
            // step.
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        const float life = p.age / p.lifetime;
        p.size = p.startSize * (sizeOverLifetime_.Empty() ? 1.0f : sizeOverLifetime_.Evaluate(life));
        p.color = Color::Lerp(startColor_, endColor_, life);
        ++i;
    }
}

void ParticleEmitter::EmitDue(float dt) {
    float step = dt;
    if (cycleTime_ < 0.0f) {
        // Still in the start delay: only the part of the step after it counts.
        step = cycleTime_ + dt;
        // With the clock at -0.01 and dt 0.016, the clock goes to 0 and 0.006 is left to emit in;
        // at -0.5 it only moves to -0.484.
        cycleTime_ = std::min(0.0f, step);
        if (step <= 0.0f) return;
    }
    // The floor gives every full cycle a positive length, so the loop below uses up the step and
    // ends.
    const float length = std::max(duration_, 1e-4f);
    float t = cycleTime_;
    while (true) {
        const float end = std::min(t + step, length);
        // Each burst fires in the step whose span (t, end] holds its time; a fresh cycle's span
        // includes its start.
        for (const Burst& burst : bursts_) {
            if ((burst.time > t || (cycleFresh_ && burst.time >= t)) && burst.time <= end) Emit(burst.count);
        }
        cycleFresh_ = false;
        // The fraction is carried over: at rate 10 and steps of 0.016 the debt grows by 0.16, so
        // the seventh step reaches 1.12, emits one particle and keeps 0.12.
        emitDebt_ += rateOverTime_ * (end - t);
        step -= end - t;
        t = end;
        if (t < length) break;
        if (!looping_) {
            emitting_ = false;
            break;
        }
        // A long step wraps: with duration 1, t 0.95 and step 0.1, the first pass covers up to 1
        // and the next one 0 to 0.05. If nothing is left, the fresh flag stays set for the next
        // step.
        t = 0.0f;
        cycleFresh_ = true;
        if (step <= 0.0f) break;
    }
    cycleTime_ = t;
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
}

void ParticleEmitter::Spawn() {
    // At the limit the particle is dropped, not postponed, since its debt has already been paid.
    if (static_cast<int>(particles_.size()) >= maxParticles_) return;
    const SceneObject& object = GetObject();
    Vec3 axis = (object.Rotation() * direction_).Normalized();
    if (axis == Vec3::Zero()) axis = Vec3::Up();
    Vec3 u, v;
    Basis(axis, u, v);
    // Directions spread evenly over the cap of the cone.
    const float cone = std::clamp(coneAngle_, 0.0f, 180.0f) * kDegToRad;
    // Equal steps in the cosine cover equal areas of the sphere. For a cone of 90 degrees a draw
    // of 0.5 gives cosine 0.5, which is 60 degrees off the axis.
    const float cosTheta = 1.0f - random_.Value() * (1.0f - std::cos(cone));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random_.Value() * 2.0f * std::numbers::pi_v<float>;
    const Vec3 dir = axis * cosTheta + u * (sinTheta * std::cos(phi)) + v * (sinTheta * std::sin(phi));

    Particle p;
    p.position = object.Position();
    if (shapeRadius_ > 0.0f) {
        Vec3 offset;
        // Points of the cube outside the unit ball are drawn again, which fills the ball evenly.
        do {
            offset = {random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
        } while (offset.SqrMagnitude() > 1.0f);
        p.position += offset * shapeRadius_;
    }
    // The order of the draws is part of what a seed means: moving one changes every effect with a
    // fixed seed.
    p.velocity = dir * startSpeed_.Sample(random_);
    p.startSize = startSize_.Sample(random_);
    p.size = p.startSize * (sizeOverLifetime_.Empty() ? 1.0f : sizeOverLifetime_.Evaluate(0.0f));
    p.color = startColor_;
    // Keeps age / lifetime finite when the sampled lifetime is zero or negative.
    p.lifetime = std::max(startLifetime_.Sample(random_), 1e-4f);
    p.rotation = startRotation_.Sample(random_);
    p.angularVelocity = angularVelocity_.Sample(random_);
    particles_.push_back(p);
}

void ParticleEmitter::Finish() {
    played_ = false;
    SceneObject& object = GetObject();
    switch (stopAction_) {
        case StopAction::None:
            break;
        case StopAction::Deactivate:
            object.SetActive(false);
            break;
        case StopAction::Destroy:
            GetWorld().Destroy(object);
            break;
    }
}

}  // namespace platform
