/*
 * Exercises a single part and its blocks in a bare world, without templates or effects. The tests
 * move blocks directly with SetPosition, and the part notices only while frames are stepped,
 * because it measures its blocks in sweeps spread over several frames. Each measured distance
 * decides whether a block is destructed or destroyed, and the share of blocks left gives the
 * health. Initialize has to succeed before any of this runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bastion_part_fixture.h"
#include "platform/base/error.h"

namespace bastion_test {
namespace {

using BastionPartTest = BastionPartFixture;

// A part of `blocks` blocks of which the first `destructed` are pushed away, and the health and
// death expected afterwards.
struct HealthCase {
    int blocks;
    int destructed;
    float health;
    bool dead;
};

// TEST_P needs WithParamInterface next to a testing::Test base; the part fixture already brings
// the latter.
class BastionPartHealthTest : public BastionPartFixture, public testing::WithParamInterface<HealthCase> {};

TEST_P(BastionPartHealthTest, HealthIsTheShareOfBlocksStillStanding) {
    const HealthCase c = GetParam();
    BastionPart& part = Part(c.blocks);
    part.Initialize();
    EXPECT_EQ(part.Health(), 1.0f);
    int changes = 0;
    part.HealthChanged.Subscribe([&](BastionPart&) { ++changes; });
    // A push of 2 is past the destructed distance of 1 but well short of 15, so the blocks count
    // as fallen while their objects stay active.
    for (int i = 0; i < c.destructed; ++i) {
        SceneObject& block = BlockOf(part, i).GetObject();
        block.SetPosition(block.Position() + Vec3(0, 0, 2));
    }
    Sweep(part);

    EXPECT_NEAR(part.Health(), c.health, 1e-7f);
    EXPECT_EQ(part.IsDead(), c.dead);
    EXPECT_EQ(changes, c.destructed) << "once per destructed block, also when it stays 0";
}

// With 18 of 20 gone the share is 1 - 0.9f, which is 0.10000002 in float, and the part still
// lives. With 19 gone 0.05 would be left, yet 0 is expected: under the die threshold the part
// reports zero and is dead. The case of 20 still wants 20 events, although the last two both leave
// the health at 0.
INSTANTIATE_TEST_SUITE_P(BastionPart, BastionPartHealthTest,
                         testing::Values(HealthCase{20, 3, 0.85f, false}, HealthCase{20, 10, 0.5f, false},
                                         HealthCase{20, 18, 0.10000002f, false},
                                         HealthCase{20, 19, 0.0f, true}, HealthCase{20, 20, 0.0f, true},
                                         HealthCase{10, 9, 0.10000002f, false},
                                         HealthCase{10, 10, 0.0f, true}));

TEST_F(BastionPartTest, ABlockCountsAsDestructedAtOneUnitAndIsTakenOutAtFifteen) {
    BastionPart& part = Part(4);
    part.Initialize();
    std::vector<int> destructedEvents(4, 0);
    for (int i = 0; i < 4; ++i) {
        BlockOf(part, i).Destructed.Subscribe(
            [&destructedEvents, i](BastionBlock&) { ++destructedEvents[i]; });
    }
    // Each limit is tried just below and exactly on it, so both comparisons have to be inclusive.
    // The blocks start at y = 0.5, and 1.5 and 15.5 are exact in float, so the measured distances
    // are exactly 1 and 15.
    const std::vector<float> pushes{0.999f, 1.0f, 14.999f, 15.0f};
    for (int i = 0; i < 4; ++i) {
        SceneObject& o = BlockOf(part, i).GetObject();
        o.SetPosition(o.Position() + Vec3(0, pushes[static_cast<std::size_t>(i)], 0));
    }
    Sweep(part);

    const std::vector<bool> destructed{false, true, true, true};
    const std::vector<bool> destroyed{false, false, false, true};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("pushed " + std::to_string(pushes[static_cast<std::size_t>(i)]));
        BastionBlock& block = BlockOf(part, i);
        EXPECT_EQ(block.IsDestructed(), destructed[static_cast<std::size_t>(i)]);
        EXPECT_EQ(block.IsDestroyed(), destroyed[static_cast<std::size_t>(i)]);
        // A destroyed block is switched off, not deleted, which is why it can still be moved and
        // read further down.
        EXPECT_EQ(block.GetObject().IsActiveSelf(), !destroyed[static_cast<std::size_t>(i)]);
        EXPECT_EQ(destructedEvents[static_cast<std::size_t>(i)],
                  destructed[static_cast<std::size_t>(i)] ? 1 : 0);
    }
    // Three of the four blocks are destructed, the destroyed one among them: 1 - 3/4.
    EXPECT_EQ(part.Health(), 0.25f);

    // Thrown far and back: a destroyed block is not measured again, and a destructed block
    // that is later destroyed does not lower the health a second time.
    BastionBlock& gone = BlockOf(part, 3);
    gone.GetObject().SetPosition(gone.InitialPosition());
    BastionBlock& far = BlockOf(part, 2);
    // From 14.999 to 20 takes this block over the second limit only; it was already counted at the
    // first.
    far.GetObject().SetPosition(far.InitialPosition() + Vec3(0, 20, 0));
    Sweep(part);
    EXPECT_EQ(gone.DistanceToInitialPosition(), 15.0f);
    EXPECT_TRUE(gone.IsDestroyed());
    EXPECT_TRUE(far.IsDestroyed());
    EXPECT_EQ(destructedEvents[2], 1);
    EXPECT_EQ(part.Health(), 0.25f);
}

TEST_F(BastionPartTest, TheSweepMeasuresOneStandingBlockPerFrameAndSkipsDestroyedOnes) {
    BastionPart& part = Part(5);
    part.Initialize();
    // Block 0 is thrown out of the scene; the rest are pushed by 2. A sweep measures its first
    // block in the part's frame step and each next one at the end of a frame.
    BlockOf(part, 0).GetObject().SetPosition({0, 30, 0});
    for (int i = 1; i < 5; ++i) BlockOf(part, i).GetObject().SetPosition({static_cast<float>(i), 0.5f, 2});
    // Block 0 is now 29.5 from its start, past 15. Frame 1 measures it in the part's step and
    // block 1 at its end, so block 2 has to wait.
    app.Step(1);
    EXPECT_TRUE(BlockOf(part, 0).IsDestroyed());
    EXPECT_EQ(BlockOf(part, 1).DistanceToInitialPosition(), 2.0f);
    EXPECT_EQ(BlockOf(part, 2).DistanceToInitialPosition(), 0.0f) << "not yet measured";
    // Frames 2, 3 and 4 measure blocks 2, 3 and 4, one at the end of each.
    app.Step(3);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(BlockOf(part, i).DistanceToInitialPosition(), 2.0f) << i;

    // The sweep ends with frame 5; in frame 6 the next one skips the destroyed block at no cost,
    // so blocks 1 and 2 are measured in that frame and block 3 is not.
    for (int i = 1; i < 5; ++i) BlockOf(part, i).GetObject().SetPosition({static_cast<float>(i), 0.5f, 3});
    app.Step(1);
    EXPECT_EQ(BlockOf(part, 1).DistanceToInitialPosition(), 2.0f) << "between sweeps";
    app.Step(1);
    EXPECT_EQ(BlockOf(part, 1).DistanceToInitialPosition(), 3.0f);
    EXPECT_EQ(BlockOf(part, 2).DistanceToInitialPosition(), 3.0f);
    EXPECT_EQ(BlockOf(part, 3).DistanceToInitialPosition(), 2.0f);
}

TEST_F(BastionPartTest, HoldsItsOwnBodyKinematicEveryFrame) {
    BastionPart& part = Part(2);
    part.Initialize();
    auto* body = part.GetComponent<platform::RigidBody>();
    ASSERT_TRUE(body->IsKinematic());
    // The part has to take its body back before the frame's physics moves it, otherwise the exact
    // position check below would see it drop.
    body->SetIsKinematic(false);
    app.Step(1);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(part.GetObject().Position(), Vec3(0, 0, 0)) << "it does not fall";
}

TEST_F(BastionPartTest, WithoutARigidBodyInitializeFailsAndThePartStaysIdle) {
    BastionPart& part = Part(3, false);
    int changes = 0;
    part.HealthChanged.Subscribe([&](BastionPart&) { ++changes; });
    try {
        part.Initialize();
        FAIL() << "no error";
    } catch (const platform::MissingReferenceError& error) {
        EXPECT_NE(std::string(error.what()).find("RigidBody component cannot be found"), std::string::npos);
    }
    EXPECT_FALSE(part.IsInitialized());
    EXPECT_EQ(changes, 0);
    // Ten units would destruct the block if it were measured, so a distance still at 0 shows that
    // no sweep ran.
    BlockOf(part, 0).GetObject().SetPosition({0, 10, 0});
    Sweep(part);
    EXPECT_EQ(BlockOf(part, 0).DistanceToInitialPosition(), 0.0f) << "no sweeps";
}

TEST_F(BastionPartTest, APartWithoutBlocksIsRefusedRatherThanDividedByZero) {
    BastionPart& part = Part(0);
    EXPECT_THROW(part.Initialize(), platform::ArgumentError);
    EXPECT_FALSE(part.IsInitialized());
    app.Step(3);
    // A share computed as 0/0 would be NaN, which compares equal to nothing and would fail here.
    EXPECT_EQ(part.Health(), 0.0f);
}

TEST_F(BastionPartTest, ABlockWhoseObjectIsGoneCountsAsFallen) {
    BastionPart& part = Part(4);
    part.Initialize();
    // The part keeps its entry for the block although the object behind it is gone; the sweep has
    // to cope with the empty reference and count it as one of four lost.
    world.Destroy(BlockOf(part, 1).GetObject());
    Sweep(part);
    EXPECT_EQ(part.Health(), 0.75f);
    // A second full sweep meets the same empty entry again; counting it anew would give 0.5.
    Sweep(part);
    EXPECT_EQ(part.Health(), 0.75f) << "counted once";
}

}  // namespace
}  // namespace bastion_test
