/*
 * Tests blocks that stand still until a hard blow or a call to Release sets them free, and that
 * Break splits into pieces. Each test places blocks through the fixture, disturbs them with a
 * ball, an impulse or a direct call, advances the physics by steps or seconds, and reads back
 * positions, velocities and flags. Released blocks also free what rests on them, and the pieces of
 * all blocks share one service of the world that caps their number. Results are simulated, so
 * moving bodies are compared with a tolerance or a bound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fracture_fixture.h"

namespace fracture_test {
namespace {

using FractureBodyTest = FractureFixture;

/// A dynamic ball of `mass`, radius 0.25, at `position` moving at `velocity`.
RigidBody& Ball(World& world, Vec3 position, Vec3 velocity, float mass) {
    SceneObject& o = world.CreateObject("Ball");
    o.SetPosition(position);
    o.AddComponent<SphereCollider>().SetRadius(0.25f);
    auto& body = o.AddComponent<RigidBody>();
    body.SetMass(mass);
    body.SetUseGravity(false);
    body.SetVelocity(velocity);
    return body;
}

TEST_F(FractureBodyTest, StandsStillUntilABlowHardEnoughSetsItFree) {
    FractureBody& soft = Block("Soft", {0, 5, 0});
    FractureBody& hard = Block("Hard", {0, 5, 10});
    soft.SetReleaseImpulse(3.0f);
    hard.SetReleaseImpulse(3.0f);
    // Blows of 0.1 × 5 = 0.5 and 1 × 8 = 8 against the release threshold of 3.
    Ball(world, {-3, 5, 0}, {5, 0, 0}, 0.1f);
    RigidBody& heavy = Ball(world, {-3, 5, 10}, {8, 0, 0}, 1.0f);
    // The balls start 2.25 from the block faces (3 less half a block and the ball's radius), which
    // takes about 0.45 s at speed 5 and 0.28 s at speed 8, so both have struck well before the
    // end.
    Seconds(1.0f);

    EXPECT_FALSE(soft.IsReleased()) << "a light touch leaves it standing";
    EXPECT_TRUE(BodyOf(soft).IsKinematic());
    EXPECT_EQ(soft.GetObject().Position(), Vec3(0, 5, 0)) << "held in the air, gravity or not";

    EXPECT_TRUE(hard.IsReleased());
    EXPECT_FALSE(BodyOf(hard).IsKinematic());
    const Vec3 moved = hard.GetObject().Position() - Vec3(0, 5, 10);
    EXPECT_GT(moved.x, 0.5f) << "it takes the momentum of the blow";
    EXPECT_LT(moved.y, -1.0f) << "free, it falls";
    EXPECT_LT(heavy.Velocity().x, 8.0f) << "the ball gave some of its momentum away";
    EXPECT_NEAR(hard.Damage(), 0.02f * (8.0f - 3.0f), 0.2f) << "the blow beyond the threshold damages it";
    EXPECT_FALSE(hard.IsBroken());
}

TEST_F(FractureBodyTest, ABlowDownARowOfStandingBlocksDiesOutInsteadOfFlingingTheLastOne) {
    StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<FractureBody*> row;
    for (int i = 0; i < 6; ++i) {
        row.push_back(&Block("B" + std::to_string(i), {static_cast<float>(i), 0.5f, 0}, 1000.0f));
        row.back()->SetReleaseImpulse(0.5f);
    }
    // The blow is 1 × 12 = 12 against a threshold of 0.5. Halving at each block gives 12, 6, 3,
    // 1.5, 0.75 and then 0.375 for the sixth, which is too little to free it.
    Ball(world, {-2, 0.5f, 0}, {12, 0, 0}, 1.0f);
    Seconds(2.0f);

    // Each freed block and its striker go on together, so the blow halves from block to block
    // and the held ones further on stop it; handed on whole it would throw the last block off.
    EXPECT_TRUE(row[0]->IsReleased());
    EXPECT_TRUE(row[1]->IsReleased());
    EXPECT_FALSE(row[5]->IsReleased()) << "the blow died out before the end of the row";
    for (FractureBody* block : row) {
        EXPECT_NEAR(block->GetObject().Position().y, 0.5f, 0.05f)
            << block->GetObject().Name() << " stays in the row";
    }
    EXPECT_NEAR(row[5]->GetObject().Position().x, 5.0f, 1e-4f);
}

TEST_F(FractureBodyTest, SplitsIntoPiecesThatTakeOverItsMotionAndAreRemovedAfterTheirLifetime) {
    FractureBody& block = Block("Block", {0, 20, 0});
    block.SetPieces(4);
    block.SetPieceLifetime(2.0f);
    BodyOf(block).SetMass(2.0f);
    int broken = 0;
    block.Broken.Subscribe([&](FractureBody&) { ++broken; });
    Steps(1);
    block.Release();
    BodyOf(block).SetVelocity({3, 0, 0});
    Steps(1);
    // Read right before the break, after a step of simulation, since the pieces must match the
    // motion of that moment and not the velocity set earlier.
    const Vec3 velocity = BodyOf(block).Velocity();
    const Vec3 centre = block.GetObject().Position();

    block.Break();
    // The second call must do nothing: one event and 4 pieces are expected, not two and 8.
    block.Break();
    EXPECT_EQ(broken, 1);
    ASSERT_EQ(block.LivePieces(), 4);
    float mass = 0.0f;
    float volume = 0.0f;
    Vec3 sum;
    for (SceneObject* piece : block.LivePieceObjects()) {
        auto* body = piece->GetComponent<RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_TRUE(body->IsDebris()) << "pieces tumble through one another";
        mass += body->Mass();
        const Vec3 s = piece->LocalScale();
        volume += s.x * s.y * s.z;
        sum = sum + piece->Position();
        EXPECT_NEAR(Vec3::Distance(body->Velocity(), velocity), 0.0f, 1e-3f)
            << "it carries on as the whole did";
        EXPECT_NE(piece->GetComponent<MeshRenderer>(), nullptr) << "it looks like the block";
    }
    EXPECT_NEAR(mass, 2.0f, 1e-4f);
    EXPECT_NEAR(volume, 1.0f, 1e-4f) << "the pieces fill the block";
    EXPECT_NEAR(Vec3::Distance(sum / 4.0f, centre), 0.0f, 1e-4f);
    EXPECT_FALSE(block.GetComponent<BoxCollider>()->IsEnabled()) << "the whole leaves the physics";
    EXPECT_FALSE(block.GetComponent<MeshRenderer>()->Visible());

    Seconds(1.0f);
    EXPECT_EQ(block.LivePieces(), 4);
    Vec3 after;
    for (SceneObject* piece : block.LivePieceObjects()) after = after + piece->Position();
    after = after / 4.0f;
    EXPECT_GT(after.x - centre.x, 2.5f) << "the pieces flew on";
    EXPECT_LT(after.y - centre.y, -4.0f) << "and fell";
    EXPECT_NEAR(Vec3::Distance(block.GetObject().Position(), after), 0.0f, 0.1f)
        << "the block's object follows its remains";

    // Brings the time since the break to 2.1 s, just past the lifetime of 2.
    Seconds(1.1f);
    EXPECT_EQ(block.LivePieces(), 0);
    EXPECT_EQ(world.Service<FracturePieces>().LiveCount(), 0u);
}

TEST_F(FractureBodyTest, TheCapOnLivePiecesRemovesTheOldestFirst) {
    // Three breaks make 12 pieces against a cap of 6. The second break takes 4 to 8 and costs the
    // first block 2; the third takes 6 to 10 and costs 2 more from the first and 2 from the
    // second, leaving 0, 2 and 4.
    world.Service<FracturePieces>().SetMaxPieces(6);
    std::vector<FractureBody*> blocks;
    for (int i = 0; i < 3; ++i) {
        blocks.push_back(&Block("B" + std::to_string(i), {3.0f * static_cast<float>(i), 0, 0}));
        blocks.back()->SetPieces(4);
        // Long enough that no piece expires during the test, so removals come from the cap alone.
        blocks.back()->SetPieceLifetime(60.0f);
    }
    Steps(1);
    for (FractureBody* block : blocks) {
        block->Break();
        Steps(1);
    }
    EXPECT_EQ(world.Service<FracturePieces>().LiveCount(), 6u);
    EXPECT_EQ(blocks[0]->LivePieces(), 0) << "the first block's pieces went first";
    EXPECT_EQ(blocks[1]->LivePieces(), 2);
    EXPECT_EQ(blocks[2]->LivePieces(), 4);
}

TEST_F(FractureBodyTest, GoingFreeFreesTheBlocksRestingOnTopButNotThoseBeside) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    FractureBody& bottom = Block("Bottom", {0, 0.5f, 0});
    FractureBody& middle = Block("Middle", {0, 1.5f, 0});
    FractureBody& top = Block("Top", {0, 2.5f, 0});
    FractureBody& beside = Block("Beside", {1, 0.5f, 0});
    FractureBody& besideUp = Block("BesideUp", {1, 1.5f, 0});
    Steps(1);

    bottom.Release();
    // No step runs between the release and these checks, so Release itself has to pass freedom up
    // the column.
    EXPECT_TRUE(middle.IsReleased());
    EXPECT_TRUE(top.IsReleased()) << "the whole column above goes free";
    EXPECT_FALSE(beside.IsReleased());
    EXPECT_FALSE(besideUp.IsReleased()) << "touching only an edge of the middle block";

    // Knock the bottom out: the column falls into its place instead of hanging in the air.
    BodyOf(bottom).AddForce({0, 0, 30}, ForceMode::Impulse);
    Seconds(3.0f);
    // Top starts at 2.5 and would rest at 1.5 one block lower, so 2 separates fallen from still
    // hanging.
    EXPECT_LT(top.GetObject().Position().y, 2.0f);
    EXPECT_EQ(beside.GetObject().Position(), Vec3(1, 0.5f, 0));
}

}  // namespace
}  // namespace fracture_test
