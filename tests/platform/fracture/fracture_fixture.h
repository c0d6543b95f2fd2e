/*
 * Gives fracture tests one headless world with real physics, and builders that fill it with
 * breakable blocks, fixed boxes and guns. The builders hand back references to what they put in
 * that world. A test usually places its objects, advances time with Steps or Seconds, then acts
 * and reads velocities, positions or damage from those references.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/fracture/fracture_body.h"
#include "platform/fracture/fracture_gun.h"
#include "platform/fracture/fracture_pieces.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace fracture_test {

using namespace platform;

/// A headless world with real physics and helpers to build breakable blocks and guns.
class FractureFixture : public testing::Test {
protected:
    FractureFixture() { world.SetRethrowExceptions(true); }

    /// A 1×1×1 breakable block (mass 1) with a renderer, centred at `position`.
    FractureBody& Block(const std::string& name, Vec3 position, float toughness = 1.0f) {
        SceneObject& o = world.CreateObject(name);
        o.SetPosition(position);
        o.AddComponent<BoxCollider>();
        o.AddComponent<RigidBody>();
        o.AddComponent<MeshRenderer>().SetColor({0.6f, 0.5f, 0.4f, 1.0f});
        auto& fracture = o.AddComponent<FractureBody>();
        fracture.SetToughness(toughness);
        return fracture;
    }
    SceneObject& StaticBox(const std::string& name, Vec3 position, Vec3 size) {
        SceneObject& o = world.CreateObject(name);
        o.SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    /// A gun on an empty object at `position`, aimed at `target`.
    FractureGun& Gun(Vec3 position, SceneObject* target, float radius, float strength, float damage) {
        SceneObject& o = world.CreateObject("Gun");
        o.SetPosition(position);
        auto& gun = o.AddComponent<FractureGun>();
        gun.SetTarget(target);
        gun.SetRadius(radius);
        gun.SetStrength(strength);
        gun.SetDamage(damage);
        return gun;
    }
    // Dereferences without a check, so the block must still have its RigidBody, as those made by
    // Block do.
    static RigidBody& BodyOf(FractureBody& block) { return *block.GetComponent<RigidBody>(); }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Frame(world.Time().fixedDeltaTime);
    }
    // Adding 0.5 before the cast rounds to the nearest step. A quotient of 49.99 gives 50, where a
    // bare cast would lose a step and give 49.
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / world.Time().fixedDeltaTime + 0.5f)); }

    HeadlessApp app;
    // Members are initialised in the order declared, so app must stay above world, and world above
    // physics.
    World& world = app.GetWorld();
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
};

}  // namespace fracture_test
