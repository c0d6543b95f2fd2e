#include "platform/fracture/fracture_body.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/content/content_check.h"
#include "platform/content/field_rules.h"
#include "platform/fracture/fracture_piece.h"
#include "platform/fracture/fracture_pieces.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

SIEGEBALL_COMPONENT(platform::FractureBody, "FractureBody")

namespace platform {
namespace {

/// A box in the body's local space.
struct LocalBox {
    Vec3 center;
    Vec3 size;
};

float Component(Vec3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

/// Halves the biggest box along its longest side until there are `count`; `scale` turns local
/// sizes into world ones, so that the cut goes across what looks longest.
std::vector<LocalBox> SplitBox(LocalBox whole, Vec3 scale, int count) {
    std::vector<LocalBox> boxes{whole};
    auto worldSize = [scale](const LocalBox& b) { return Vec3::Scale(b.size, scale); };
    auto volume = [&](const LocalBox& b) {
        const Vec3 s = worldSize(b);
        return std::fabs(s.x * s.y * s.z);
    };
    while (static_cast<int>(boxes.size()) < count) {
        auto biggest =
            std::max_element(boxes.begin(), boxes.end(),
                             [&](const LocalBox& a, const LocalBox& b) { return volume(a) < volume(b); });
        const LocalBox box = *biggest;
        const Vec3 s = worldSize(box);
        int axis = 0;
        for (int a = 1; a < 3; ++a) {
            if (std::fabs(Component(s, a)) > std::fabs(Component(s, axis))) axis = a;
        }
        Vec3 half = box.size;
        Vec3 shift;
        if (axis == 0) half.x *= 0.5f, shift.x = half.x * 0.5f;
        if (axis == 1) half.y *= 0.5f, shift.y = half.y * 0.5f;
        if (axis == 2) half.z *= 0.5f, shift.z = half.z * 0.5f;
        *biggest = {box.center - shift, half};
        boxes.push_back({box.center + shift, half});
    }
    return boxes;
}

Vec3 AbsScale(Vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace

void FractureBody::Reflect(TypeBuilder<FractureBody>& type) {
    type.Field("releaseImpulse", &FractureBody::releaseImpulse_)
        .Rule(FieldRules::NotNegative)
        .Field("toughness", &FractureBody::toughness_)
        .Rule(FieldRules::Positive)
        .Field("impactDamage", &FractureBody::impactDamage_)
        .Rule(FieldRules::NotNegative)
        .Field("pieces", &FractureBody::pieces_)
        .Rule(FieldRules::Positive)
        .Field("pieceLifetime", &FractureBody::pieceLifetime_)
        .Rule(FieldRules::NotNegative)
        .Field("releasesResting", &FractureBody::releasesResting_);
    type.Check([](const FractureBody&, const ContentCheck& check) {
        // The body it holds and frees, and the box it splits.
        if (check.Object().GetComponent<RigidBody>() == nullptr)
            check.Fault("", "needs a RigidBody on its object");
        if (check.Object().GetComponent<BoxCollider>() == nullptr)
            check.Fault("", "needs a BoxCollider on its object");
    });
}

RigidBody* FractureBody::Body() const {
    return GetComponent<RigidBody>();
}

BoxCollider* FractureBody::Box() const {
    return GetComponent<BoxCollider>();
}

void FractureBody::Awake() {
    if (RigidBody* body = Body(); body != nullptr && !released_) body->SetIsKinematic(true);
}

void FractureBody::OnEnable() {
    if (RigidBody* body = Body(); body != nullptr && !released_) body->SetIsKinematic(true);
}

int FractureBody::LivePieces() const {
    return static_cast<int>(LivePieceObjects().size());
}

std::vector<SceneObject*> FractureBody::LivePieceObjects() const {
    std::vector<SceneObject*> live;
    for (const Ref<SceneObject>& piece : pieceObjects_) {
        SceneObject* object = piece.Get();
        if (object != nullptr && !object->IsDestroyPending()) live.push_back(object);
    }
    return live;
}

void FractureBody::Release() {
    if (released_) return;
    released_ = true;
    if (RigidBody* body = Body()) body->SetIsKinematic(false);
    Released.Raise(*this);
    if (releasesResting_) ReleaseResting();
}

void FractureBody::ReleaseResting() {
    BoxCollider* box = Box();
    if (box == nullptr || !box->IsInWorld()) return;
    SceneObject& object = GetObject();
    const Vec3 half = Vec3::Scale(box->Size(), AbsScale(object.LossyScale())) * 0.5f;
    const Vec3 centre = object.TransformPoint(box->Center());
    // A probe on the middle of the top face, narrower than the face, so that neighbours beside
    // it and those touching only an edge are left standing.
    const float radius = 0.9f * std::min(half.x, half.z);
    if (!(radius > 0.0f)) return;
    const Vec3 top = centre + Vec3::Up() * half.y;
    std::vector<FractureBody*> resting;
    for (Collider* collider : GetWorld().Service<PhysicsWorld>().OverlapSphere(top, radius, false)) {
        RigidBody* other = collider->AttachedBody();
        if (other == nullptr) continue;
        auto* fracture = other->GetComponent<FractureBody>();
        if (fracture == nullptr || fracture == this || fracture->released_) continue;
        if (other->WorldCenterOfMass().y <= top.y) continue;
        if (std::find(resting.begin(), resting.end(), fracture) == resting.end()) resting.push_back(fracture);
    }
    for (FractureBody* fracture : resting) fracture->Release();
}

void FractureBody::TakeShot(Vec3 impact, float impulse, float damage) {
    if (broken_) return;
    Release();
    AddDamage(damage);
    if (broken_) {
        const std::vector<SceneObject*> pieces = LivePieceObjects();
        const float share = pieces.empty() ? 0.0f : impulse / static_cast<float>(pieces.size());
        for (SceneObject* piece : pieces) {
            if (RigidBody* body = piece->GetComponent<RigidBody>()) Push(*body, impact, share);
        }
        return;
    }
    if (RigidBody* body = Body()) Push(*body, impact, impulse);
}

void FractureBody::Push(RigidBody& body, Vec3 impact, float impulse) const {
    if (!(impulse > 0.0f)) return;
    Vec3 direction = (body.WorldCenterOfMass() - impact).Normalized();
    // Struck dead centre there is no "away": the blow lifts.
    if (direction == Vec3::Zero()) direction = Vec3::Up();
    body.AddForce(direction * impulse, ForceMode::Impulse);
}

void FractureBody::Break() {
    if (broken_) return;
    Release();
    Split();
}

void FractureBody::AddDamage(float damage) {
    if (broken_ || !(damage > 0.0f)) return;
    damage_ += damage;
    if (damage_ >= toughness_) Break();
}

void FractureBody::Split() {
    RigidBody* body = Body();
    BoxCollider* box = Box();
    broken_ = true;
    if (body == nullptr || box == nullptr || !GetObject().IsActiveInHierarchy()) {
        HideSelf();
        Broken.Raise(*this);
        return;
    }
    SceneObject& object = GetObject();
    World& world = GetWorld();
    const Vec3 scale = AbsScale(object.LossyScale());
    const Vec3 velocity = body->Velocity();
    const Vec3 spin = body->AngularVelocity();
    const Vec3 com = body->WorldCenterOfMass();
    const MeshRenderer* look = object.GetComponentInChildren<MeshRenderer>();
    const int count = std::max(pieces_, 2);
    const std::vector<LocalBox> boxes = SplitBox({box->Center(), box->Size()}, scale, count);
    const float mass = body->Mass() / static_cast<float>(boxes.size());
    FracturePieces& registry = world.Service<FracturePieces>();
    HideSelf();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SceneObject& piece =
            world.CreateObjectIn(object.GetScene(), object.Name() + " piece " + std::to_string(i));
        const Vec3 position = object.TransformPoint(boxes[i].center);
        piece.SetPositionAndRotation(position, object.Rotation());
        piece.SetLocalScale(Vec3::Scale(boxes[i].size, scale));
        piece.AddComponent<BoxCollider>();
        if (look != nullptr) {
            auto& renderer = piece.AddComponent<MeshRenderer>();
            renderer.SetMesh(PrimitiveMesh::Box);
            renderer.SetColor(look->GetColor());
            renderer.SetCastShadows(look->CastShadows());
        }
        piece.AddComponent<FracturePiece>().SetSource(this);
        auto& pieceBody = piece.AddComponent<RigidBody>();
        pieceBody.SetMass(mass);
        pieceBody.SetDebris(true);
        pieceBody.SetDrag(body->Drag());
        pieceBody.SetAngularDrag(body->AngularDrag());
        // Each piece carries on with the motion the whole had at its place, plus a little tumble
        // of its own so that the pieces do not move as one.
        Random& random = world.Random();
        const Vec3 tumble{random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f), random.Range(-2.0f, 2.0f)};
        pieceBody.SetVelocity(velocity + Vec3::Cross(spin, position - com));
        pieceBody.SetAngularVelocity(spin + tumble);
        pieceObjects_.emplace_back(&piece);
        registry.Add(piece);
        world.Destroy(piece, pieceLifetime_);
    }
    Broken.Raise(*this);
}

void FractureBody::HideSelf() {
    SceneObject& object = GetObject();
    std::vector<Collider*> colliders;
    object.GetComponentsInChildren(colliders);
    for (Collider* collider : colliders) collider->SetEnabled(false);
    std::vector<MeshRenderer*> renderers;
    object.GetComponentsInChildren(renderers);
    for (MeshRenderer* renderer : renderers) renderer->SetVisible(false);
    // With no collider left the body would fall through everything; held, it stays put until
    // `Update` moves it along with the pieces.
    if (RigidBody* body = Body()) body->SetIsKinematic(true);
}

void FractureBody::Update() {
    if (!broken_) return;
    const std::vector<SceneObject*> pieces = LivePieceObjects();
    if (pieces.empty()) return;
    Vec3 sum;
    for (const SceneObject* piece : pieces) sum = sum + piece->Position();
    GetObject().SetPosition(sum / static_cast<float>(pieces.size()));
}

void FractureBody::OnContactStart(const Contact& contact) {
    if (broken_) return;
    const RigidBody* other = contact.rigidBody.Get();
    if (other == nullptr || other->IsKinematic()) return;
    // Only the closing speed along the contact normal strikes; a body sliding past along a face
    // (a neighbour knocked out of the row) only rubs.
    Vec3 closing = contact.relativeVelocity;
    if (!contact.points.empty()) {
        const Vec3 normal = contact.points.front().normal;
        closing = normal * std::max(0.0f, Vec3::Dot(contact.relativeVelocity, normal));
    }
    const float blow = other->Mass() * closing.Magnitude();
    if (blow < releaseImpulse_) return;
    const bool wasHeld = !released_;
    Release();
    if (wasHeld)
        ShareBlow(*contact.rigidBody.Get(), closing,
                  contact.points.empty() ? nullptr : &contact.points.front().point);
    AddDamage(impactDamage_ * (blow - releaseImpulse_));
}

void FractureBody::ShareBlow(RigidBody& other, Vec3 closing, const Vec3* at) {
    RigidBody* body = Body();
    if (body == nullptr) return;
    // The step met the blow with this body held, as a wall, and stopped the other one. Now free,
    // the two go on together as after a dead blow: the striker keeps its share of the momentum
    // and this body takes the rest. Handing it all over would pass the blow whole down a row of
    // touching blocks and fling the last one off the far end.
    const float together = other.Mass() + body->Mass();
    if (!(together > 0.0f)) return;
    const Vec3 common = closing * (other.Mass() / together);
    body->AddForceAtPosition(common * body->Mass(), at != nullptr ? *at : body->WorldCenterOfMass(),
                             ForceMode::Impulse);
    other.AddForce(common * other.Mass(), ForceMode::Impulse);
}

}  // namespace platform
