#pragma once

#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace platform {

class BoxCollider;
class RigidBody;
class SceneObject;

/// A breakable body, on an object with a `RigidBody` and a `BoxCollider`. It stands still
/// (its body held kinematic) until a blow or a shot sets it free; then it moves freely, and the
/// free bodies resting on top of it go free with it, so nothing is left hanging in the air.
/// Damage adds up from shots and from hard blows; once it reaches `toughness` the body splits
/// into `pieces` smaller boxes that take over its motion and tumble, and are removed
/// `pieceLifetime` seconds later (or earlier, oldest first, when the world's cap on live pieces
/// is reached, see `FracturePieces`).
///
/// A broken body takes no further part in the physics: its colliders are disabled, its
/// renderers hidden, and its object follows the centre of its live pieces, so whatever measures
/// the object's position sees where the remains went.
class FractureBody : public Component {
public:
    static void Reflect(TypeBuilder<FractureBody>& type);
    std::string TypeName() const override { return "FractureBody"; }

    /// The smallest blow (the other body's mass times the closing speed) that sets it free.
    float ReleaseImpulse() const { return releaseImpulse_; }
    void SetReleaseImpulse(float impulse) { releaseImpulse_ = impulse; }
    /// Damage at which it splits.
    float Toughness() const { return toughness_; }
    void SetToughness(float toughness) { toughness_ = toughness; }
    /// Damage per unit of a blow beyond `ReleaseImpulse` (0: blows never split it).
    float ImpactDamage() const { return impactDamage_; }
    void SetImpactDamage(float damage) { impactDamage_ = damage; }
    /// How many pieces it splits into (at least 2).
    int Pieces() const { return pieces_; }
    void SetPieces(int pieces) { pieces_ = pieces; }
    /// Seconds its pieces live.
    float PieceLifetime() const { return pieceLifetime_; }
    void SetPieceLifetime(float seconds) { pieceLifetime_ = seconds; }
    /// Whether going free also frees the fracture bodies resting on top of it.
    bool ReleasesResting() const { return releasesResting_; }
    void SetReleasesResting(bool releases) { releasesResting_ = releases; }

    /// It moves freely (no longer held kinematic).
    bool IsReleased() const { return released_; }
    /// It has split into pieces.
    bool IsBroken() const { return broken_; }
    /// Damage taken so far.
    float Damage() const { return damage_; }
    /// Its pieces still in the scene (0 before it breaks).
    int LivePieces() const;
    /// Its pieces still in the scene, oldest first.
    std::vector<SceneObject*> LivePieceObjects() const;

    /// Raised once, when it goes free.
    Event<FractureBody&> Released;
    /// Raised once, right after it has split (its pieces exist).
    Event<FractureBody&> Broken;

    /// Sets it free now: its body turns dynamic, at rest. Does nothing once free.
    void Release();
    /// A shot's share: frees it, adds `damage` (splitting it when enough) and pushes it, or
    /// each of its pieces, away from `impact` with an impulse of `impulse` in all.
    void TakeShot(Vec3 impact, float impulse, float damage);
    /// Splits it now, whatever its damage. Does nothing once broken.
    void Break();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnContactStart(const Contact& contact) override;

private:
    RigidBody* Body() const;
    BoxCollider* Box() const;
    void ReleaseResting();
    void AddDamage(float damage);
    void Split();
    void HideSelf();
    void Push(RigidBody& body, Vec3 impact, float impulse) const;
    /// After a blow that set it free: it and the striker move on together.
    void ShareBlow(RigidBody& other, Vec3 closing, const Vec3* at);

    float releaseImpulse_ = 3.0f;
    float toughness_ = 1.0f;
    float impactDamage_ = 0.02f;
    int pieces_ = 3;
    float pieceLifetime_ = 3.0f;
    bool releasesResting_ = true;

    bool released_ = false;
    bool broken_ = false;
    float damage_ = 0.0f;
    std::vector<Ref<SceneObject>> pieceObjects_;
};

}  // namespace platform
