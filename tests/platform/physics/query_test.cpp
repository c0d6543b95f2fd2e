/*
 * Checks ray casts and sphere overlaps against small scenes whose distances can be worked out by
 * hand. Each Ray row carries a function that builds its scene, the cast to make and the expected
 * hit; the one parameterised test body runs them all. The casts in those rows happen without a
 * physics step, so colliders must be visible to queries as soon as they are set up. Two further
 * tests cover moved or rescaled static colliders and the contents and order of an overlap result.
 */
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// The row builders are lambdas outside the class hierarchy, so the protected fixture helpers they
// call have to be made public here.
class QueryTest : public PhysicsFixture {
public:
    using PhysicsFixture::Ball;
    using PhysicsFixture::StaticBox;
    World& GetWorld() { return world; }
};

struct Ray {
    const char* name;
    std::function<void(QueryTest&)> build;
    Vec3 origin;
    Vec3 direction;
    bool hitTriggers;
    /// Empty when nothing should be hit.
    std::string expectedObject;
    // Measured in world units from the origin, whatever the length of the direction.
    float expectedDistance;
    Vec3 expectedNormal;
};

class RayCastTest : public QueryTest, public testing::WithParamInterface<Ray> {};

TEST_P(RayCastTest, HitsTheNearestCollider) {
    const Ray& ray = GetParam();
    ray.build(*this);
    RaycastHit hit;
    const bool found = physics.RayCast(ray.origin, ray.direction, 50.0f, hit, ray.hitTriggers);
    // Stops at a mismatch, so the checks below never read a hit that was not found. Rows that
    // expect a miss end right after this.
    ASSERT_EQ(found, !ray.expectedObject.empty());
    if (!found) return;
    ASSERT_TRUE(hit.object);
    EXPECT_EQ(hit.object->Name(), ray.expectedObject);
    EXPECT_EQ(hit.collider.Get(), hit.object->GetComponent<Collider>());
    // For a collider without a body both sides are expected to be null; for a child collider both
    // must name the parent's body.
    EXPECT_EQ(hit.rigidBody.Get(), hit.collider->AttachedBody());
    EXPECT_NEAR(hit.distance, ray.expectedDistance, 1e-3f);
    const Vec3 along = ray.origin + ray.direction.Normalized() * ray.expectedDistance;
    EXPECT_NEAR(Vec3::Distance(hit.point, along), 0.0f, 1e-3f);
    // A dot product of 1 between unit vectors means they point the same way.
    EXPECT_NEAR(Vec3::Dot(hit.normal, ray.expectedNormal), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Query, RayCastTest,
    testing::Values(
        Ray{"NearestOfTwoInLine",
            [](QueryTest& test) {
                // The far box is created first, so returning the first collider registered would
                // fail the row.
                test.StaticBox("Far", {0, 0, 10}, {1, 1, 1});
                test.StaticBox("Near", {0, 0, 5}, {1, 1, 1});
            },
            {0, 0, 0},
            {0, 0, 1},
            true,
            "Near",
            4.5f,
            {0, 0, -1}},
        Ray{"DirectionNeedNotBeUnitLength",
            [](QueryTest& test) {
                // The near face is at x = 2.5. Counting in lengths of the direction would give 2.5
                // / 7, about 0.36.
                test.StaticBox("Wall", {3, 0, 0}, {1, 4, 4});
            },
            {0, 0, 0},
            {7, 0, 0},
            true,
            "Wall",
            2.5f,
            {-1, 0, 0}},
        Ray{"ObjectScaleStretchesTheShape",
            [](QueryTest& test) {
                // Scaled by 6, the slab reaches from x = -3 to 3. The ray falls at x = 2.5, where
                // the unscaled box, ending at 0.5, would be missed.
                test.StaticBox("Slab", {0, 0, 0}, {1, 1, 1}).SetLocalScale({6, 1, 1});
            },
            {2.5f, 5, 0},
            {0, -1, 0},
            true,
            "Slab",
            4.5f,
            {0, 1, 0}},
        Ray{"ScaledSphereWithCentre",
            [](QueryTest& test) {
                SceneObject& o = test.GetWorld().CreateObject("Globe");
                o.SetLocalScale({2, 2, 2});
                auto& s = o.AddComponent<SphereCollider>();
                // The scale doubles the radius to 1, so the top of the globe is at 2 + 1 = 3,
                // seven units below the ray's origin.
                s.SetRadius(0.5f);
                s.SetCenter({0, 1, 0});  // scaled too: 2 units up
            },
            {0, 10, 0},
            {0, -1, 0},
            true,
            "Globe",
            7.0f,
            {0, 1, 0}},
        Ray{"TriggerHitWhenAsked",
            [](QueryTest& test) {
                test.StaticBox("Zone", {0, 0, 3}, {1, 1, 1}, true);
                test.StaticBox("Wall", {0, 0, 6}, {1, 1, 1});
            },
            {0, 0, 0},
            {0, 0, 1},
            true,
            "Zone",
            2.5f,
            {0, 0, -1}},
        Ray{"TriggerIgnoredWhenAsked",
            [](QueryTest& test) {
                test.StaticBox("Zone", {0, 0, 3}, {1, 1, 1}, true);
                test.StaticBox("Wall", {0, 0, 6}, {1, 1, 1});
            },
            {0, 0, 0},
            {0, 0, 1},
            false,
            "Wall",
            5.5f,
            {0, 0, -1}},
        Ray{"ChildColliderOfABody",
            [](QueryTest& test) {
                SceneObject& body = test.GetWorld().CreateObject("Cart");
                body.SetPosition({0, 0, 0});
                body.AddComponent<RigidBody>().SetIsKinematic(true);
                body.AddComponent<BoxCollider>();
                SceneObject& wheel = test.GetWorld().CreateObject("Wheel", &body);
                // The offset is relative to the cart. The ray at x = 3 passes clear of the cart's
                // own box, and the hit must name the wheel, not the object that holds the body.
                wheel.SetLocalPosition({3, 0, 0});
                wheel.AddComponent<SphereCollider>();
            },
            {3, 10, 0},
            {0, -1, 0},
            true,
            "Wheel",
            9.5f,
            {0, 1, 0}},
        Ray{"CapsuleAlongX",
            [](QueryTest& test) {
                SceneObject& o = test.GetWorld().CreateObject("Log");
                auto& c = o.AddComponent<CapsuleCollider>();
                c.SetDirection(0);
                c.SetRadius(0.5f);
                // The height includes the round caps: the log spans x = -2 to 2, so a ray from -10
                // travels 8. Were the caps added on top, it would be 7.5.
                c.SetHeight(4.0f);
            },
            {-10, 0, 0},
            {1, 0, 0},
            true,
            "Log",
            8.0f,
            {-1, 0, 0}},
        Ray{"DisabledColliderIsNotHit",
            [](QueryTest& test) {
                test.StaticBox("Gone", {0, 0, 3}, {1, 1, 1}).GetComponent<Collider>()->SetEnabled(false);
            },
            {0, 0, 0},
            {0, 0, 1},
            true,
            "",
            0.0f,
            {}},
        Ray{"BeyondTheMaximumDistance",
            [](QueryTest& test) {
                // The near face is at 59.5, past the 50 units the test casts.
                test.StaticBox("Distant", {0, 0, 60}, {1, 1, 1});
            },
            {0, 0, 0},
            {0, 0, 1},
            true,
            "",
            0.0f,
            {}}),
    [](const testing::TestParamInfo<Ray>& row) { return std::string(row.param.name); });

TEST_F(QueryTest, StaticColliderFollowsItsObjectWhenMoved) {
    SceneObject& door = StaticBox("Door", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics.RayCast({0, 0, 0}, {0, 0, 1}, 20, hit));
    door.SetPosition({0, 0, 8});
    Steps(1);
    ASSERT_TRUE(physics.RayCast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    door.SetLocalScale({1, 1, 5});
    // Here the new scale reaches the queries without a step. The door is 5 deep around z = 8, so
    // its near face is at 8 - 2.5 = 5.5.
    physics.SyncTransforms();
    ASSERT_TRUE(physics.RayCast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f) << "rescaled in place";
}

TEST_F(QueryTest, OverlapSphereFindsTheCollidersItTouches) {
    SceneObject& inside = Ball("Inside", {1, 0, 0});
    StaticBox("Edge", {2.9f, 0, 0}, {1, 1, 1});  // its near face is at 2.4
    StaticBox("Outside", {0, 0, 5}, {1, 1, 1});
    SceneObject& zone = StaticBox("Zone", {-1, 0, 0}, {1, 1, 1}, true);

    // The edge box counts although its centre lies outside the sphere: touching is enough. The
    // outside box starts at z = 4.5.
    const std::vector<Collider*> all = physics.OverlapSphere({0, 0, 0}, 2.5f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], inside.GetComponent<Collider>()) << "in registration order";
    EXPECT_EQ(all[1]->GetObject().Name(), "Edge");
    EXPECT_EQ(all[2], zone.GetComponent<Collider>());

    // Leaving triggers out drops the zone and keeps the two solid colliders.
    const std::vector<Collider*> solid = physics.OverlapSphere({0, 0, 0}, 2.5f, false);
    EXPECT_EQ(solid.size(), 2u);
}

}  // namespace
}  // namespace physics_test
