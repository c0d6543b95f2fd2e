#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bastion_part_fixture.h"
#include "platform/fracture/fracture_body.h"
#include "platform/fracture/fracture_gun.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"

namespace bastion_test {
namespace {

using platform::FractureBody;

/// A part of breakable blocks standing in a row on the ground, as a bastion's wall does.
class BastionBlockFractureTest : public BastionPartFixture {
protected:
    BastionPart& Wall(int count) {
        SceneObject& ground = world.CreateObject("Ground");
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<platform::BoxCollider>().SetSize({40, 1, 40});
        SceneObject& object = world.CreateObject("Wall");
        object.AddComponent<platform::RigidBody>();
        BastionPart& part = object.AddComponent<BastionPart>();
        std::vector<Ref<BastionBlock>> blocks;
        for (int i = 0; i < count; ++i) {
            SceneObject& block = world.CreateObject("Block " + std::to_string(i));
            block.SetPosition({static_cast<float>(i), 0.5f, 0});
            block.AddComponent<platform::BoxCollider>();
            block.AddComponent<platform::RigidBody>();
            block.AddComponent<platform::MeshRenderer>();
            block.AddComponent<FractureBody>().SetPieceLifetime(2.0f);
            blocks.emplace_back(&block.AddComponent<BastionBlock>());
        }
        SetBlocks(part, blocks);
        part.Initialize();
        return part;
    }
};

TEST_F(BastionBlockFractureTest, AShatteredBlockStopsStandingAtOnceAndLeavesTheSceneWithItsLastPiece) {
    BastionPart& part = Wall(3);
    SceneObject& gunObject = world.CreateObject("Gun");
    gunObject.SetPosition({-6, 0.5f, 0});
    auto& gun = gunObject.AddComponent<platform::FractureGun>();
    gun.SetTarget(&BlockOf(part, 0).GetObject());
    // No push at all: the pieces drop where the block stood, well within a unit of it.
    gun.SetRadius(0.5f);
    gun.SetStrength(0.0f);
    gun.SetDamage(5.0f);
    app.Step(1);
    gun.Shoot();
    auto* shattered = BlockOf(part, 0).GetComponent<FractureBody>();
    ASSERT_TRUE(shattered->IsBroken());
    ASSERT_FALSE(BlockOf(part, 1).GetComponent<FractureBody>()->IsReleased()) << "outside the radius";

    app.Step(30);
    EXPECT_GT(shattered->LivePieces(), 0);
    Sweep(part);
    BastionBlock& block = BlockOf(part, 0);
    EXPECT_LT(block.DistanceToInitialPosition(), 1.0f) << "its pieces lie close by";
    EXPECT_TRUE(block.IsDestructed()) << "yet it no longer stands";
    EXPECT_FALSE(block.IsDestroyed()) << "its pieces are still in the scene";
    EXPECT_FALSE(BlockOf(part, 1).IsDestructed());
    EXPECT_NEAR(part.Health(), 2.0f / 3.0f, 1e-6f);

    app.Step(120);
    EXPECT_EQ(shattered->LivePieces(), 0);
    Sweep(part);
    EXPECT_TRUE(block.IsDestroyed()) << "nothing of it is left";
    EXPECT_FALSE(block.GetObject().IsActiveSelf());
    EXPECT_NEAR(part.Health(), 2.0f / 3.0f, 1e-6f) << "it fell once";
}

}  // namespace
}  // namespace bastion_test
