#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "physics_fixture.h"
#include "platform/content/reflection.h"

namespace physics_test {
namespace {

using FieldValue = std::variant<bool, int, float, Vec3>;

/// A component made by its registered name with fields written by name, as the content loader
/// does: construction defaults first, then the authored fields, then the hooks.
ComponentTemplate Authored(const std::string& type, std::map<std::string, FieldValue> fields) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    EXPECT_NE(info, nullptr) << type;
    ComponentTemplate t;
    t.typeName = type;
    t.create = [info] { return info->createComponent(); };
    t.configure = [info, type, fields](Component& c, const InstanceMap&) {
        for (const auto& [name, value] : fields) {
            const FieldInfo* field = info->FindField(name);
            ASSERT_NE(field, nullptr) << type << "." << name;
            void* address = field->address(info->self(&c));
            std::visit([&](auto v) { *static_cast<decltype(v)*>(address) = v; }, value);
        }
    };
    return t;
}

using ContentFieldsTest = PhysicsFixture;

TEST_F(ContentFieldsTest, AuthoredFieldsShapeTheBodiesBuiltFromATemplate) {
    ObjectTemplate crate;
    crate.name = "Crate";
    crate.position = {0, 0, 0};
    crate.components.push_back(
        Authored("RigidBody", {{"mass", 3.0f}, {"isKinematic", true}, {"useGravity", false}}));
    crate.components.push_back(Authored("BoxCollider", {{"size", Vec3{2, 2, 2}}, {"center", Vec3{0, 1, 0}}}));
    ObjectTemplate pole;
    pole.name = "Pole";
    pole.position = {5, 0, 0};
    pole.components.push_back(
        Authored("CapsuleCollider",
                 {{"radius", 0.25f}, {"height", 3.0f}, {"direction", 0}, {"center", Vec3{0, 0, 0}}}));
    crate.children.push_back(pole);
    ObjectTemplate ghost;
    ghost.name = "Ghost";
    ghost.position = {-5, 0, 0};
    ghost.components.push_back(Authored("SphereCollider", {{"radius", 1.0f}, {"enabled", false}}));
    crate.children.push_back(ghost);
    ObjectTemplate sensor;
    sensor.name = "Sensor";
    sensor.position = {0, 0, 5};
    sensor.components.push_back(Authored("SphereCollider", {{"radius", 1.0f}, {"isTrigger", true}}));
    crate.children.push_back(sensor);
    ObjectTemplate drifter;
    drifter.name = "Drifter";
    drifter.position = {0, 0, -5};
    drifter.components.push_back(Authored("RigidBody", {{"drag", 1.0f}, {"angularDrag", 0.5f}}));
    drifter.components.push_back(Authored("SphereCollider", {}));

    SceneObject& root = world.Instantiate(crate);
    world.Instantiate(drifter);
    Seconds(0.5f);

    auto* body = root.GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(body->Mass(), 3.0f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    EXPECT_EQ(root.Position(), Vec3(0, 0, 0)) << "kinematic: stays put";
    RaycastHit hit;
    ASSERT_TRUE(physics.RayCast({0.9f, 10, 0}, Vec3::Down(), 20, hit));
    EXPECT_EQ(hit.object.Get(), &root);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f) << "size 2 raised by its centre";
    ASSERT_TRUE(physics.RayCast({6.4f, 10, 0}, Vec3::Down(), 20, hit));
    EXPECT_EQ(hit.object->Name(), "Pole") << "a capsule 3 long along x";
    EXPECT_EQ(hit.rigidBody.Get(), body);
    EXPECT_FALSE(physics.RayCast({-5, 10, 0}, Vec3::Down(), 20, hit)) << "authored disabled";
    ASSERT_TRUE(physics.RayCast({0, 10, 5}, Vec3::Down(), 20, hit));
    EXPECT_TRUE(hit.collider->IsTrigger());
    EXPECT_FALSE(physics.RayCast({0, 10, 5}, Vec3::Down(), 20, hit, false));

    auto* drift = world.ActiveScene().FindRoot("Drifter")->GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(drift->Drag(), 1.0f);
    EXPECT_FLOAT_EQ(drift->AngularDrag(), 0.5f);
    EXPECT_LT(drift->Velocity().y, -1.0f) << "falls with gravity, the default";
    EXPECT_GT(drift->Velocity().y, -9.81f * 0.5f) << "but slower: drag";
}

}  // namespace
}  // namespace physics_test
