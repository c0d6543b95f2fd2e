#pragma once

#include <string>
#include <vector>

#include "platform/animation/value_curve.h"
#include "platform/content/asset_ref.h"
#include "platform/content/reflection.h"
#include "platform/math/color.h"
#include "platform/math/random.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace platform {

/// A particle effect (sparks, fire, smoke, puffs). Particles are born at the object's world
/// position (within `shapeRadius`), fly off inside a cone of `coneAngle` degrees around
/// `direction` (in the object's space; 180 = every way), fall with `gravityModifier` times
/// gravity, slow down with `drag`, grow by `sizeOverLifetime` (a multiplier over the
/// particle's life 0..1; empty = 1) and fade from `startColor` to `endColor`. Each cycle
/// of `duration` seconds fires its bursts and emits `rateOverTime` particles a second; a
/// looping emitter starts a new cycle when one ends. It plays when its object becomes
/// active (with `playOnEnable`) and stops, particles cleared, when the object is
/// deactivated or destroyed. It runs in game time: a time scale of 0 freezes it. Particles
/// are in world space.
class ParticleEmitter : public Component {
public:
    /// A random value between min and max; max below min reads as min.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;

        static void Reflect(TypeBuilder<Range>& type);
        float Sample(Random& random) const;
    };

    /// `count` particles at once, `time` seconds into each cycle.
    struct Burst {
        float time = 0.0f;
        int count = 10;

        static void Reflect(TypeBuilder<Burst>& type);
    };

    /// One live particle, as the renderer draws it: a camera-facing square of `size` world
    /// units centred on `position`.
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float size = 1.0f;
        float startSize = 1.0f;
        Color color;
        float age = 0.0f;
        float lifetime = 1.0f;
        float rotation = 0.0f;
        float angularVelocity = 0.0f;
    };

    /// What happens to the object when a finished (not looping) effect has no particles left.
    enum class StopAction { None, Deactivate, Destroy };

    static void Reflect(TypeBuilder<ParticleEmitter>& type);
    std::string TypeName() const override { return "ParticleEmitter"; }

    /// Starts a new cycle from the beginning (particles already alive keep going).
    void Play();
    /// Stops emitting; particles already alive live out their lifetime.
    void Stop();
    /// Removes every particle.
    void Clear();
    /// Emits `count` particles now, whether playing or not.
    void Emit(int count);
    /// Emitting, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    bool IsEmitting() const { return emitting_; }
    /// Seconds into the current cycle (negative during the start delay).
    float CycleTime() const { return cycleTime_; }
    const std::vector<Particle>& Particles() const { return particles_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    // Settings (content names in brackets).
    float Duration() const { return duration_; }  // duration
    void SetDuration(float seconds) { duration_ = seconds; }
    bool Looping() const { return looping_; }  // looping
    void SetLooping(bool looping) { looping_ = looping; }
    bool PlayOnEnable() const { return playOnEnable_; }  // playOnEnable
    void SetPlayOnEnable(bool play) { playOnEnable_ = play; }
    float StartDelay() const { return startDelay_; }  // startDelay
    void SetStartDelay(float seconds) { startDelay_ = seconds; }
    float RateOverTime() const { return rateOverTime_; }  // rateOverTime
    void SetRateOverTime(float perSecond) { rateOverTime_ = perSecond; }
    const std::vector<Burst>& Bursts() const { return bursts_; }  // bursts
    void SetBursts(std::vector<Burst> bursts) { bursts_ = std::move(bursts); }
    Range StartLifetime() const { return startLifetime_; }  // startLifetime
    void SetStartLifetime(Range seconds) { startLifetime_ = seconds; }
    Range StartSpeed() const { return startSpeed_; }  // startSpeed
    void SetStartSpeed(Range speed) { startSpeed_ = speed; }
    Range StartSize() const { return startSize_; }  // startSize
    void SetStartSize(Range size) { startSize_ = size; }
    Range StartRotation() const { return startRotation_; }  // startRotation (degrees)
    void SetStartRotation(Range degrees) { startRotation_ = degrees; }
    Range AngularVelocity() const { return angularVelocity_; }  // angularVelocity (deg/s)
    void SetAngularVelocity(Range degreesPerSecond) { angularVelocity_ = degreesPerSecond; }
    const ValueCurve& SizeOverLifetime() const { return sizeOverLifetime_; }  // sizeOverLifetime
    void SetSizeOverLifetime(ValueCurve curve) { sizeOverLifetime_ = std::move(curve); }
    Color StartColor() const { return startColor_; }  // startColor
    void SetStartColor(Color color) { startColor_ = color; }
    Color EndColor() const { return endColor_; }  // endColor
    void SetEndColor(Color color) { endColor_ = color; }
    Vec3 Direction() const { return direction_; }  // direction
    void SetDirection(Vec3 direction) { direction_ = direction; }
    float ConeAngle() const { return coneAngle_; }  // coneAngle
    void SetConeAngle(float degrees) { coneAngle_ = degrees; }
    float ShapeRadius() const { return shapeRadius_; }  // shapeRadius
    void SetShapeRadius(float radius) { shapeRadius_ = radius; }
    float GravityModifier() const { return gravityModifier_; }  // gravityModifier
    void SetGravityModifier(float modifier) { gravityModifier_ = modifier; }
    float Drag() const { return drag_; }  // drag (1/s)
    void SetDrag(float perSecond) { drag_ = perSecond; }
    int MaxParticles() const { return maxParticles_; }  // maxParticles
    void SetMaxParticles(int count) { maxParticles_ = count; }
    /// 0 draws the seed from the world's random source at each `Play`.
    int Seed() const { return seed_; }  // seed
    void SetSeed(int seed) { seed_ = seed; }
    StopAction GetStopAction() const { return stopAction_; }  // stopAction
    void SetStopAction(StopAction action) { stopAction_ = action; }
    /// A PNG under the content root or a built-in shape ("circle", "square", "soft").
    const AssetRef& Sprite() const { return sprite_; }  // sprite
    void SetSprite(AssetRef sprite) { sprite_ = std::move(sprite); }
    /// Added light (fire, sparks) rather than alpha blending.
    bool Additive() const { return additive_; }  // additive
    void SetAdditive(bool additive) { additive_ = additive; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// Advances the effect by `dt` game seconds (what Update does with the frame's delta).
    void Simulate(float dt);

private:
    void AgeParticles(float dt);
    void EmitDue(float dt);
    void Spawn();
    void Finish();

    // Settings.
    float duration_ = 1.0f;
    bool looping_ = false;
    bool playOnEnable_ = true;
    float startDelay_ = 0.0f;
    float rateOverTime_ = 0.0f;
    std::vector<Burst> bursts_;
    Range startLifetime_{1.0f, 1.0f};
    Range startSpeed_{1.0f, 1.0f};
    Range startSize_{0.1f, 0.1f};
    Range startRotation_;
    Range angularVelocity_;
    ValueCurve sizeOverLifetime_;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
    Vec3 direction_ = Vec3::Up();
    float coneAngle_ = 25.0f;
    float shapeRadius_ = 0.0f;
    float gravityModifier_ = 0.0f;
    float drag_ = 0.0f;
    int maxParticles_ = 1000;
    int seed_ = 0;
    StopAction stopAction_ = StopAction::None;
    AssetRef sprite_;
    bool additive_ = false;

    // State.
    std::vector<Particle> particles_;
    Random random_;
    bool emitting_ = false;
    bool played_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    /// The current cycle has not run a step yet, so bursts at its very start are still due.
    bool cycleFresh_ = false;
};

}  // namespace platform
