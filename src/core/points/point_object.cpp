/*
 * Carries a point from being placed to being collected and back. A contact is traced to a ball and
 * handed to the virtual OnBallCollided, where derived points add their own effects before the
 * common part hides the point and informs the ball. Refresh undoes this from the recorded position
 * and scale. The object's active flag and the listed colliders are switched together, and
 * IsOnField reads both.
 */
#include "core/points/point_object.h"

#include "core/ball_system/i_ball.h"
#include "core/bastions/warrior_type.h"
#include "core/points/points_manager.h"
#include "platform/content/content_check.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

SIEGEBALL_COMPONENT(Core::Points::PointObject, "PointObject")

namespace Core::Points {

namespace {

// Looks on the touched object first, then on the object of its rigid body, so a ball is also found
// when the contact names another object than the one holding the ball component. Gives nullptr for
// anything else.
Core::BallSystem::IBall* BallOf(const platform::Contact& contact) {
    if (platform::SceneObject* object = contact.object.Get()) {
        if (auto* ball = object->GetComponent<Core::BallSystem::IBall>()) return ball;
    }
    if (platform::RigidBody* body = contact.rigidBody.Get()) {
        return body->GetObject().GetComponent<Core::BallSystem::IBall>();
    }
    return nullptr;
}

}  // namespace

PointObject::PointObject() = default;
PointObject::~PointObject() = default;

void PointObject::Reflect(platform::TypeBuilder<PointObject>& type) {
    type.Field("_warriorType", &PointObject::_warriorType)
        .Field("_allColliders", &PointObject::_allColliders);
    type.Check([](const PointObject& point, const platform::ContentCheck& check) {
        // A point the ball cannot touch can never be collected.
        if (point._allColliders.empty()) check.Fault("_allColliders", "a point needs at least one collider");
        std::vector<const platform::Collider*> colliders;
        // Searched apart from the list above: the list names the colliders that SetIsActive
        // switches, this search finds those the object really has.
        check.Object().GetComponentsInChildren(colliders);
        if (colliders.empty()) check.Fault("", "the point's object has no collider");
        for (const platform::Collider* collider : colliders) {
            // A trigger reports overlaps, not contacts: the ball would fly through unnoticed.
            if (collider->IsTrigger()) check.Fault("", "a point's collider must not be a trigger");
        }
    });
}

bool PointObject::IsActive() const {
    return GetObject().IsActiveSelf();
}

// One enabled collider is enough: with two listed and one switched off the point still counts.
// Empty references are skipped, so a list of nothing else gives false.
bool PointObject::IsOnField() const {
    if (!IsActive()) return false;
    for (const auto& collider : _allColliders) {
        if (const platform::Collider* c = collider.Get(); c != nullptr && c->IsEnabled()) return true;
    }
    return false;
}

void PointObject::SetIsActive(bool active) {
    GetObject().SetActive(active);
    for (const auto& collider : _allColliders) {
        if (platform::Collider* c = collider.Get()) c->SetEnabled(active);
    }
}

// Both addresses are kept, not owned. Position and scale are taken again, replacing those from
// Awake, so Refresh returns the point to where it stood at this call.
void PointObject::Initialize(Core::Points::PointsManager& pointsManager, const Core::FX::FXPlayer& fxPlayer) {
    _pointsManager = &pointsManager;
    _fxPlayer = &fxPlayer;
    _initialPosition = GetObject().Position();
    _initialScale = GetObject().LocalScale();
}

void PointObject::Awake() {
    _initialPosition = GetObject().Position();
    _initialScale = GetObject().LocalScale();
}

void PointObject::ForgetPointsManager(const Core::Points::PointsManager& pointsManager) {
    // Compared first, so a manager going away can't detach the point from another that has since
    // taken it over.
    if (_pointsManager == &pointsManager) _pointsManager = nullptr;
}

void PointObject::Refresh() {
    // Switches the colliders back on too, which activating the object alone would not do.
    SetIsActive(true);
    _isFeeded = false;
    platform::SceneObject& object = GetObject();
    object.SetActive(true);
    object.SetPosition(_initialPosition);
    object.SetLocalScale(_initialScale);
}

void PointObject::OnBallCollided(const platform::Contact&, Core::BallSystem::IBall& ball) {
    // Hidden before the ball is told, so the ball's handler already finds the point inactive and
    // off the field.
    SetIsActive(false);
    ball.OnBallHittedPoint(*this);
}

void PointObject::OnContactStart(const platform::Contact& contact) {
    // The call is virtual: a bomb may only catch fire here, without being collected.
    if (Core::BallSystem::IBall* ball = BallOf(contact)) OnBallCollided(contact, *ball);
}

}  // namespace Core::Points
