#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

// Drawing bodies between their last two physics steps.
namespace platform {

using namespace physics_internal;

void PhysicsWorld::NoteStepStarts() {
    stepStarts_.clear();
    // A world nobody draws (a headless battle) needs none of this.
    if (!drawn_ || !interpolate_) return;
    for (RigidBody* b : bodies_) {
        const BodyRecord& r = b->Record();
        if (!r.inBullet || r.builtKinematic || !r.bullet->isActive()) continue;
        const SceneObject& object = b->GetObject();
        stepStarts_.push_back({b, object.Position(), object.Rotation()});
    }
}

void PhysicsWorld::BeforeDraw() {
    drawn_ = true;
    if (!interpolate_ || stepStarts_.empty()) return;
    const GameTime& time = world_.Time();
    const float along =
        std::clamp(static_cast<float>((time.time - time.fixedTime) / time.fixedDeltaTime), 0.0f, 1.0f);
    // Bodies and colliders are stamped with their objects' moves and their parents'; putting
    // an object back must not look like a move to the next step.
    for (RigidBody* b : bodies_) {
        if (b->Record().inBullet && b->Record().stamp == ChainStamp(&b->GetObject(), nullptr))
            restampBodies_.push_back(b);
    }
    for (Collider* c : colliders_) {
        if (c->inBullet_ && c->stamp_ == ChainStamp(&c->GetObject(), nullptr)) restamp_.push_back(c);
    }
    for (const StepStart& start : stepStarts_) {
        RigidBody& body = *start.body;
        SceneObject& object = body.GetObject();
        // Moved by game code since the step: drawn where the game put it.
        if (!body.Record().inBullet || body.Record().builtKinematic ||
            ChainStamp(&object, nullptr) != body.Record().stamp)
            continue;
        const Vec3 position = object.Position();
        const Quat rotation = object.Rotation();
        if (position == start.position && rotation == start.rotation) continue;
        setAside_.push_back({&object, object.LocalPosition(), object.LocalRotation()});
        object.SetPositionAndRotation(Vec3::Lerp(start.position, position, along),
                                      Quat::Slerp(start.rotation, rotation, along));
    }
}

void PhysicsWorld::AfterDraw() {
    for (auto it = setAside_.rbegin(); it != setAside_.rend(); ++it) {
        it->object->SetLocalPosition(it->localPosition);
        it->object->SetLocalRotation(it->localRotation);
    }
    for (RigidBody* b : restampBodies_) b->Record().stamp = ChainStamp(&b->GetObject(), nullptr);
    for (Collider* c : restamp_) c->stamp_ = ChainStamp(&c->GetObject(), nullptr);
    setAside_.clear();
    restampBodies_.clear();
    restamp_.clear();
}

}  // namespace platform
