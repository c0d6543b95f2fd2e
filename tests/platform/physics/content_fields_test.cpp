/*
 * Builds two authored templates through the content loader, runs half a second of physics, then
 * reads the result back through the component getters and ray casts. The casts show that sizes,
 * centres and flags reached the simulation and not just the components.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "physics_fixture.h"
#include "platform/content/content_loader.h"

namespace physics_test {
namespace {

const std::filesystem::path kContent = std::filesystem::path(SIEGEBALL_TEST_DATA) / "physics";

using ContentFieldsTest = PhysicsFixture;

// The bodies come from authored JSON through the content loader: construction defaults
// first, then the authored fields, then the hooks.
TEST_F(ContentFieldsTest, AuthoredFieldsShapeTheBodiesBuiltFromATemplate) {
    auto& loader = world.Service<ContentLoader>();
    loader.SetContentRoot(kContent);
    SceneObject& root = loader.Instantiate({"templates/crate_rig.json"});
    loader.Instantiate({"templates/drifter.json"});
    Seconds(0.5f);

    auto* body = root.GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(body->Mass(), 3.0f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    EXPECT_EQ(root.Position(), Vec3(0, 0, 0)) << "kinematic: stays put";
    RaycastHit hit;
    // The ray comes down at x = 0.9, close to the edge of a box of size 2 whose half width is 1,
    // so a box left smaller would be missed.
    ASSERT_TRUE(physics.RayCast({0.9f, 10, 0}, Vec3::Down(), 20, hit));
    EXPECT_EQ(hit.object.Get(), &root);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f) << "size 2 raised by its centre";
    ASSERT_TRUE(physics.RayCast({6.4f, 10, 0}, Vec3::Down(), 20, hit));
    EXPECT_EQ(hit.object->Name(), "Pole") << "a capsule 3 long along x";
    EXPECT_EQ(hit.rigidBody.Get(), body);
    EXPECT_FALSE(physics.RayCast({-5, 10, 0}, Vec3::Down(), 20, hit)) << "authored disabled";
    ASSERT_TRUE(physics.RayCast({0, 10, 5}, Vec3::Down(), 20, hit));
    EXPECT_TRUE(hit.collider->IsTrigger());
    // The same ray finds nothing once triggers are left out, so the trigger is the only collider
    // on that line.
    EXPECT_FALSE(physics.RayCast({0, 10, 5}, Vec3::Down(), 20, hit, false));

    auto* drift = world.ActiveScene().FindRoot("Drifter")->GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(drift->Drag(), 1.0f);
    EXPECT_FLOAT_EQ(drift->AngularDrag(), 0.5f);
    EXPECT_LT(drift->Velocity().y, -1.0f) << "falls with gravity, the default";
    // Free fall for 0.5 s would reach about 4.9 units/s.
    EXPECT_GT(drift->Velocity().y, -9.81f * 0.5f) << "but slower: drag";
}

}  // namespace
}  // namespace physics_test
