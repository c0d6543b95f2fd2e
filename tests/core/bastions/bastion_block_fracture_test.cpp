#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bastion_part_fixture.h"
#include "platform/fracture/fracture_body.h"
#include "platform/fracture/fracture_gun.h"
#include "platform/fracture/fracture_piece.h"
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

/// Destroys its own object the first time its object is struck.
class DestroyOnContact : public platform::Component {
public:
    void OnContactStart(const platform::Contact&) override {
        if (struck++ == 0) GetWorld().Destroy(GetObject());
    }
    int struck = 0;
};

TEST_F(BastionBlockFractureTest, ABlockDestroyedByItsOwnHooksWhenStruckFallsOnceAndBreaksNothingElse) {
    // Who destroys the struck block, as game code hooked on a block might: a component that
    // hears the blow before the kit; one that hears it after the kit has only set the block free
    // (a block the kit shatters has no collider left to be heard through); a handler of the
    // kit's release, which runs in the middle of the kit's own handling of the blow; a handler
    // of its breaking.
    enum class Hook { ContactBeforeKit, ContactAfterKit, OnReleased, OnBroken };
    for (Hook hook : {Hook::ContactBeforeKit, Hook::ContactAfterKit, Hook::OnReleased, Hook::OnBroken}) {
        SCOPED_TRACE(static_cast<int>(hook));
        platform::HeadlessApp run;
        platform::World& w = run.GetWorld();
        w.SetRethrowExceptions(true);
        w.CreateObject("Ground").AddComponent<platform::BoxCollider>().SetSize({40, 1, 40});
        SceneObject& partObject = w.CreateObject("Wall");
        partObject.AddComponent<platform::RigidBody>();
        BastionPart& part = partObject.AddComponent<BastionPart>();
        std::vector<Ref<BastionBlock>> blocks;
        std::vector<FractureBody*> bodies;
        for (int i = 0; i < 3; ++i) {
            SceneObject& block = w.CreateObject("Block " + std::to_string(i));
            block.SetPosition({static_cast<float>(i) * 8.0f, 1.0f, 0});
            block.AddComponent<platform::BoxCollider>();
            block.AddComponent<platform::RigidBody>();
            block.AddComponent<platform::MeshRenderer>();
            if (i == 0 && hook == Hook::ContactBeforeKit) block.AddComponent<DestroyOnContact>();
            bodies.push_back(&block.AddComponent<FractureBody>());
            if (hook == Hook::ContactAfterKit) bodies.back()->SetToughness(100.0f);
            if (i == 0 && hook == Hook::ContactAfterKit) block.AddComponent<DestroyOnContact>();
            blocks.emplace_back(&block.AddComponent<BastionBlock>());
        }
        SetBlocks(part, blocks);
        part.Initialize();
        FractureBody& struck = *bodies[0];
        Ref<SceneObject> struckObject(&struck.GetObject());
        auto destroy = [&](FractureBody& body) { w.Destroy(body.GetObject()); };
        if (hook == Hook::OnReleased) struck.Released.Subscribe(destroy);
        if (hook == Hook::OnBroken) struck.Broken.Subscribe(destroy);
        int healthReports = 0;
        part.HealthChanged.Subscribe([&](BastionPart&) { ++healthReports; });

        // A heavy box thrown into the first block hard enough to free and shatter it.
        SceneObject& striker = w.CreateObject("Striker");
        striker.SetPosition({-3, 1.0f, 0});
        striker.AddComponent<platform::BoxCollider>();
        striker.AddComponent<platform::RigidBody>().SetMass(10.0f);
        run.Step(1);
        striker.GetComponent<platform::RigidBody>()->SetVelocity({12, 0, 0});
        run.Step(120);

        EXPECT_FALSE(struckObject) << "the hook's destruction went through";
        EXPECT_FALSE(bodies[2]->IsReleased()) << "the far block stands";
        EXPECT_NEAR(part.Health(), 2.0f / 3.0f, 1e-6f) << "the struck block fell once, the others stand";
        EXPECT_EQ(healthReports, 1);
        for (platform::FracturePiece* piece : w.FindObjectsOfType<platform::FracturePiece>())
            EXPECT_EQ(piece->Source(), nullptr)
                << "a piece outlives its gone block without a dangling source";
        run.Step(300);
        EXPECT_TRUE(w.FindObjectsOfType<platform::FracturePiece>().empty()) << "the pieces still go";
    }
}

}  // namespace
}  // namespace bastion_test
