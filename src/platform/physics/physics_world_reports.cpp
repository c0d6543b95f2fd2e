/*
 * Compares the collider pairs Bullet reports after a step with the pairs tracked so far, and tells
 * components what began and ended. CollectCandidates boils the manifolds down to one entry per
 * pair; UpdateTriggers and UpdateContacts merge these into the tracked lists and queue events,
 * which Dispatch sorts and delivers. The merges work because candidates and tracked pairs are both
 * sorted by key. Candidates point into Bullet's manifolds, so they must be used before Bullet
 * changes those. Handlers may destroy objects or step the world, so queued events hold references
 * that are checked again before each call.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

// Working out what began and ended in a step, and telling the components.
namespace platform {

using namespace physics_internal;

namespace {

// A trigger overlap begins when the shapes intersect and lasts until they are this far apart,
// so that a body resting on a trigger's surface does not flicker in and out.
constexpr float kTriggerKeepDistance = 0.01f;

// Sorts by the lower serial, then by the higher. Serials 2 and 5 give 2 * 2^32 + 5 = 8589934597.
std::uint64_t PairKey(std::uint32_t low, std::uint32_t high) {
    return (std::uint64_t{low} << 32) | high;
}

}  // namespace

void PhysicsWorld::CollectCandidates(bool anyAwake) {
    solidCandidates_.clear();
    triggerCandidates_.clear();
    // With everything asleep throughout the step, every manifold would be passed over below.
    if (!anyAwake) return;
    // One trigger among the two colliders is enough to make the pair an overlap instead of a
    // contact.
    auto push = [this](const Candidate& c) {
        (c.a->isTrigger_ || c.b->isTrigger_ ? triggerCandidates_ : solidCandidates_).push_back(c);
    };
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject& o0 = *m->getBody0();
        const btCollisionObject& o1 = *m->getBody1();
        // Unchanged since the last step; its pairs stay as they were (see KeepsPair).
        if (SleptThroughStep(o0) && SleptThroughStep(o1)) continue;
        if (o0.hasContactResponse() && o1.hasContactResponse()) {
            // Noted for the body as a whole, before the points are sorted out by collider.
            // Overlaps with triggers do not count as touching.
            for (const btCollisionObject* o : {&o0, &o1}) {
                if (o->getUserIndex() == kBodyKind)
                    static_cast<RigidBody*>(o->getUserPointer())->Record().touching = true;
            }
        }
        // Gathers a run of points of the same pair, keeping the smallest distance. With compounds
        // one manifold can hold points of several pairs, so a change of pair pushes the finished
        // run.
        Candidate current;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            Collider* c0 = ColliderOf(o0, point.m_index0);
            Collider* c1 = ColliderOf(o1, point.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            // The collider with the lower serial becomes a, whichever way round Bullet holds the
            // pair, so the key stays the same from step to step. firstIsLow is kept for
            // MakeContact, which has to know the manifold's own order.
            const bool firstIsLow = c0->serial_ < c1->serial_;
            Collider* a = firstIsLow ? c0 : c1;
            Collider* b = firstIsLow ? c1 : c0;
            if (current.a == a && current.b == b) {
                current.distance = std::min(current.distance, point.getDistance());
                continue;
            }
            if (current.a != nullptr) push(current);
            current = {PairKey(a->serial_, b->serial_), a, b, point.getDistance(), m, firstIsLow};
        }
        if (current.a != nullptr) push(current);
    }
    // One entry per pair of colliders, in serial order.
    for (auto* list : {&solidCandidates_, &triggerCandidates_}) {
        std::sort(list->begin(), list->end(),
                  [](const Candidate& x, const Candidate& y) { return x.key < y.key; });
        // Merges in place: out stays at or behind in, so nothing unread is overwritten. Entries of
        // 0.02 and -0.01 for one pair leave a single entry with -0.01.
        auto out = list->begin();
        for (auto in = list->begin(); in != list->end(); ++in) {
            if (out != list->begin() && (out - 1)->key == in->key) {
                (out - 1)->distance = std::min((out - 1)->distance, in->distance);
            } else {
                *out++ = *in;
            }
        }
        list->erase(out, list->end());
    }
}

// Bodies are judged by the whole step, not by their state at its end: one that fell asleep during
// the step still counts as awake. An object of neither kind counts as awake too.
bool PhysicsWorld::SleptThroughStep(const btCollisionObject& object) {
    if (object.getUserIndex() == kBodyKind)
        return !static_cast<const RigidBody*>(object.getUserPointer())->Record().awakeInStep;
    // Bullet leaves the activation of objects without a body alone during a step.
    return object.getUserIndex() == kColliderKind && !object.isActive();
}

// The same question for a tracked collider, where a child answers through its body. A collider
// that is no longer in Bullet did not sleep, so its pairs are allowed to end.
bool PhysicsWorld::SleptThroughStep(const Collider& collider) {
    if (collider.asChild_)
        return collider.body_ != nullptr && collider.body_->Record().inBullet &&
               !collider.body_->Record().awakeInStep;
    return collider.inBullet_ && !collider.standalone_->isActive();
}

// Keeps objects about to be destroyed from beginning new pairs; pairs already tracked are not
// affected.
bool PhysicsWorld::Leaving(const Collider& collider) {
    return collider.GetObject().IsDestroyPending();
}

// CollectCandidates passes over manifolds between sleepers, so a missing candidate does not mean
// that such a pair has parted. Without this test, overlaps would end as soon as both sides fell
// asleep.
bool PhysicsWorld::KeepsPair(const TrackedPair& pair) {
    return SleptThroughStep(*pair.a) && SleptThroughStep(*pair.b);
}

// Walks both sorted lists side by side. A key found only among the tracked pairs ends unless both
// sides slept, a key in both is judged by distance, and a key found only among the candidates may
// begin. Results are appended in key order, so the new list is sorted as well.
void PhysicsWorld::UpdateTriggers() {
    scratchPairs_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    auto exit = [this](const TrackedPair& p) {
        events_.push_back(
            {EventKind::TriggerExit, p.key, p.serial, Ref<Collider>(p.a), Ref<Collider>(p.b), {}, {}});
    };
    while (i < triggers_.size() || j < triggerCandidates_.size()) {
        if (j == triggerCandidates_.size() ||
            (i < triggers_.size() && triggers_[i].key < triggerCandidates_[j].key)) {
            const TrackedPair& p = triggers_[i++];
            if (KeepsPair(p)) {
                scratchPairs_.push_back(p);
            } else {
                exit(p);
            }
            continue;
        }
        const Candidate& c = triggerCandidates_[j++];
        if (i < triggers_.size() && triggers_[i].key == c.key) {
            const TrackedPair& p = triggers_[i++];
            // An overlap that began at -0.001 is kept at 0.005 and ends at 0.02, whereas a new one
            // at 0.005 would not begin.
            if (c.distance <= kTriggerKeepDistance) {
                scratchPairs_.push_back(p);
            } else {
                exit(p);
            }
            continue;
        }
        if (c.distance >= 0.0f) continue;
        // Two colliders without bodies do not report each other.
        if (c.a->body_ == nullptr && c.b->body_ == nullptr) continue;
        if (Leaving(*c.a) || Leaving(*c.b)) continue;
        // The serial marks this one overlap. If the pair parts and meets again it gets a new
        // number, by which StillTracked tells the two apart.
        const TrackedPair p{c.key, c.a, c.b, nextPairSerial_++};
        scratchPairs_.push_back(p);
        events_.push_back(
            {EventKind::TriggerEnter, p.key, p.serial, Ref<Collider>(p.a), Ref<Collider>(p.b), {}, {}});
    }
    triggers_.swap(scratchPairs_);
}

// The same merge for solid pairs, except that a contact that ends is dropped without an event. Any
// candidate counts, whatever its distance.
void PhysicsWorld::UpdateContacts() {
    scratchPairs_.clear();
    std::size_t i = 0;
    auto passOver = [&](std::size_t& k) {
        const TrackedPair& p = contacts_[k++];
        if (KeepsPair(p)) scratchPairs_.push_back(p);
    };
    for (const Candidate& c : solidCandidates_) {
        while (i < contacts_.size() && contacts_[i].key < c.key) passOver(i);
        // An ongoing contact keeps its serial and is not reported again.
        if (i < contacts_.size() && contacts_[i].key == c.key) {
            scratchPairs_.push_back(contacts_[i++]);
            continue;
        }
        const bool dynamicSide = (c.a->body_ != nullptr && !c.a->body_->Record().builtKinematic) ||
                                 (c.b->body_ != nullptr && !c.b->body_->Record().builtKinematic);
        // The pair is not tracked either, so if one side turns dynamic while they still touch, the
        // contact starts then.
        if (!dynamicSide) continue;
        if (Leaving(*c.a) || Leaving(*c.b)) continue;
        const TrackedPair p{c.key, c.a, c.b, nextPairSerial_++};
        scratchPairs_.push_back(p);
        // Both views are filled in now, while the manifold is still as the step left it; the
        // handlers run later.
        events_.push_back({EventKind::ContactStart, p.key, p.serial, Ref<Collider>(p.a), Ref<Collider>(p.b),
                           MakeContact(c, true), MakeContact(c, false)});
    }
    while (i < contacts_.size()) passOver(i);
    contacts_.swap(scratchPairs_);
}

// Describes the contact as one side sees it. The points come from a single manifold, filtered by
// collider, since other children of a compound may share it.
Contact PhysicsWorld::MakeContact(const Candidate& candidate, bool forA) const {
    Collider* self = forA ? candidate.a : candidate.b;
    Collider* other = forA ? candidate.b : candidate.a;
    Contact contact;
    contact.collider = other;
    contact.rigidBody = other->body_;
    contact.object = &other->GetObject();
    contact.thisCollider = self;
    // Body 0 of the manifold is on the receiving side, or the normals are turned round.
    const bool selfIsBody0 = forA == candidate.aIsBody0;
    Collider* first = selfIsBody0 ? self : other;
    Collider* second = selfIsBody0 ? other : self;
    const btPersistentManifold& m = *candidate.manifold;
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& point = m.getContactPoint(j);
        if (ColliderOf(*m.getBody0(), point.m_index0) != first) continue;
        if (ColliderOf(*m.getBody1(), point.m_index1) != second) continue;
        // Bullet's normal points from body 1 towards body 0. After the turn below it points from
        // the other collider towards the receiver.
        const Vec3 normal = FromBt(point.m_normalWorldOnB);
        contact.points.push_back({FromBt((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f),
                                  selfIsBody0 ? normal : -normal, point.getDistance()});
    }
    // For dynamic bodies the speed from before the step is used, because the solver has already
    // changed the current one. A ball falling at -5 onto a bodyless floor sees the floor coming at
    // 0 - (-5) = 5.
    auto velocity = [](const Collider& c) {
        const RigidBody* body = c.body_;
        if (body == nullptr) return Vec3();
        const BodyRecord& record = body->Record();
        return record.builtKinematic ? FromBt(record.bullet->getLinearVelocity()) : record.stepStartVelocity;
    };
    contact.relativeVelocity = velocity(*other) - velocity(*self);
    return contact;
}

// Needs pairs sorted by key for the binary search. Comparing the serial as well rejects a later
// meeting of the same two colliders.
bool PhysicsWorld::StillTracked(const std::vector<TrackedPair>& pairs, std::uint64_t key,
                                std::uint64_t serial) const {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const TrackedPair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs.end() && it->key == key && it->serial == serial;
}

void PhysicsWorld::Dispatch() {
    // Exits first, then enters, then contact starts; each kind in pair order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const PendingEvent& x, const PendingEvent& y) { return x.kind < y.kind; });
    std::vector<PendingEvent> events;
    // Handlers may step the world, which queues new events; working on a local list keeps this
    // loop's iterators valid.
    events.swap(events_);
    for (PendingEvent& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (a == nullptr || b == nullptr) continue;
        // Both sides hear it, the second only while the pair is still valid after the first.
        auto toBoth = [&](const char* hook, const std::function<bool()>& valid,
                          const std::function<void(Component&)>& toA,
                          const std::function<void(Component&)>& toB) {
            Deliver(*a, a->body_, hook, valid, toA);
            // Asked before b is touched, since a handler on the first side may have destroyed
            // either collider.
            if (valid()) Deliver(*b, b->body_, hook, valid, toB);
        };
        switch (e.kind) {
            case EventKind::TriggerExit:
                // An ended pair is no longer in triggers_, so all that can be asked is whether
                // both colliders still exist.
                toBoth(
                    "OnTriggerExit", [&] { return e.a && e.b; },
                    [&](Component& c) { c.OnTriggerExit(*e.b.Get()); },
                    [&](Component& c) { c.OnTriggerExit(*e.a.Get()); });
                break;
            case EventKind::TriggerEnter:
                // If a handler stepped the world and this overlap is over by now, the enter is no
                // longer delivered.
                toBoth(
                    "OnTriggerEnter", [&] { return e.a && e.b && StillTracked(triggers_, e.key, e.serial); },
                    [&](Component& c) { c.OnTriggerEnter(*e.b.Get()); },
                    [&](Component& c) { c.OnTriggerEnter(*e.a.Get()); });
                break;
            case EventKind::ContactStart:
                toBoth(
                    "OnContactStart", [&] { return e.a && e.b && StillTracked(contacts_, e.key, e.serial); },
                    [&](Component& c) { c.OnContactStart(e.forA); },
                    [&](Component& c) { c.OnContactStart(e.forB); });
                break;
        }
    }
    // The buffer goes back for the next step unless a handler stepped the world meanwhile.
    events.clear();
    if (events_.empty()) events_.swap(events);
}

// The collider's own object hears it first, then the body's object if that is a different one, so
// a shared object is told once.
void PhysicsWorld::Deliver(Collider& to, RigidBody* body, const char* hook,
                           const std::function<bool()>& valid, const std::function<void(Component&)>& call) {
    // Taken before the first delivery, as a handler there may destroy the body's object.
    Ref<SceneObject> bodyObject(body != nullptr && &body->GetObject() != &to.GetObject() ? &body->GetObject()
                                                                                         : nullptr);
    DeliverTo(to.GetObject(), hook, valid, call);
    if (SceneObject* o = bodyObject.Get()) DeliverTo(*o, hook, valid, call);
}

void PhysicsWorld::DeliverTo(SceneObject& object, const char* hook, const std::function<bool()>& valid,
                             const std::function<void(Component&)>& call) {
    Ref<SceneObject> ref(&object);
    // Fixed at the start, so components that a handler adds at the end of the list do not hear the
    // event that was under way.
    const std::size_t count = object.Components().size();
    for (std::size_t i = 0; i < count; ++i) {
        SceneObject* o = ref.Get();
        // Repeated before each component, because the previous one may have destroyed or
        // deactivated the object or ended the pair.
        if (o == nullptr || !o->IsActiveInHierarchy() || o->IsDestroyPending() || !valid()) return;
        // Handlers may also have removed components, leaving fewer than were counted.
        if (i >= o->Components().size()) return;
        Component& c = *o->Components()[i];
        if (!c.IsEnabledInWorld()) continue;
        world_.Invoke(c, hook, [&] { call(c); });
    }
}

}  // namespace platform
