#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace physics_test {

using namespace platform;

/// Writes down every physics report its object receives.
class Recorder : public Component {
public:
    void OnContactStart(const Contact& contact) override { contacts.push_back(contact); }
    void OnTriggerEnter(Collider& other) override { enters.push_back(other.GetObject().Name()); }
    void OnTriggerExit(Collider& other) override { exits.push_back(other.GetObject().Name()); }

    std::vector<Contact> contacts;
    std::vector<std::string> enters;
    std::vector<std::string> exits;
};

/// Moves its object by a constant velocity every physics step, as game code moves kinematic
/// bodies and static colliders.
class Mover : public Component {
public:
    void FixedUpdate() override {
        GetObject().SetPosition(GetObject().Position() + velocity * Time().fixedDeltaTime);
    }
    Vec3 velocity;
};

/// A headless world with its physics; hook exceptions fail the test.
class PhysicsFixture : public testing::Test {
protected:
    PhysicsFixture() { world.SetRethrowExceptions(true); }

    SceneObject& StaticBox(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        SceneObject& o = world.CreateObject(name);
        o.SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return o;
    }
    /// The ground: a static slab whose top face is at y = 0.5.
    SceneObject& Ground(const std::string& name = "Ground") {
        return StaticBox(name, {0, 0, 0}, {20, 1, 20});
    }

    SceneObject& Ball(const std::string& name, Vec3 position, float radius = 0.25f, float mass = 1.0f) {
        SceneObject& o = world.CreateObject(name);
        o.SetPosition(position);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        o.AddComponent<RigidBody>().SetMass(mass);
        return o;
    }

    /// Runs whole physics steps: one frame of exactly one fixed step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Frame(world.Time().fixedDeltaTime);
    }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / world.Time().fixedDeltaTime + 0.5f)); }

    HeadlessApp app;
    World& world = app.GetWorld();
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
};

}  // namespace physics_test
