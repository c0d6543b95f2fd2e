/*
 * Fires guns at blocks in a simulated world and checks where the shot lands, which bodies it
 * releases, and how push and damage fade with distance. Expected values come from plain geometry:
 * a block is 1 wide, so its faces lie 0.5 from its centre, and the effect falls linearly from full
 * at the impact to none at the radius. A parameterised suite spoils one condition at a time and
 * expects an error that leaves the block alone. The last test covers what may stand between gun
 * and target.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fracture_fixture.h"
#include "platform/fracture/fracture_error.h"

namespace fracture_test {
namespace {

using FractureGunTest = FractureFixture;

// Blocks around the struck face (x = 4.5) in different directions, so that those pushed away
// fly clear of the rest. The gun stands at the origin and aims at the first one.
struct Placed {
    const char* name;
    Vec3 position;
    float faceDistance;  // from the impact to the nearest face; < 0: none expected to be reached
};

TEST_F(FractureGunTest, BreaksAndPushesWhatLiesInsideTheRadiusAndNothingOutside) {
    // Beside is centred 2.5 along z, so its near face is 2 from the impact. The blocks marked -1
    // lie beyond the radius of 4: the nearest faces of Above and BackOfGun are 5 away, and that of
    // FarSide is 7.5.
    const std::vector<Placed> layout{
        {"Struck", {5.0f, 0, 0}, 0.0f},      {"Beside", {4.5f, 0, 2.5f}, 2.0f},
        {"Behind", {4.5f, 0, -3.5f}, 3.0f},  {"Above", {4.5f, 5.5f, 0}, -1.0f},
        {"BackOfGun", {-1.0f, 0, 0}, -1.0f}, {"FarSide", {4.5f, 0, -8.0f}, -1.0f},
    };
    std::vector<FractureBody*> blocks;
    for (const Placed& p : layout) {
        // Tough enough not to split, so each one's own push can be read off its velocity.
        blocks.push_back(&Block(p.name, p.position, 1000.0f));
        blocks.back()->SetReleasesResting(false);
    }
    FractureGun& gun = Gun({0, 0, 0}, &blocks[0]->GetObject(), 4.0f, 10.0f, 0.5f);
    Steps(1);

    const FractureShot shot = gun.Shoot();
    EXPECT_NEAR(Vec3::Distance(shot.impact, {4.5f, 0, 0}), 0.0f, 1e-3f) << "the struck face";
    EXPECT_EQ(shot.bodiesHit, 3);
    // Filled only for blocks outside the radius, in layout order. The later loop skips the same
    // blocks, so k stays in step with it.
    std::vector<Vec3> outsideStart;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        SCOPED_TRACE(layout[i].name);
        RigidBody& body = BodyOf(*blocks[i]);
        if (layout[i].faceDistance < 0.0f) {
            EXPECT_FALSE(blocks[i]->IsReleased());
            EXPECT_TRUE(body.IsKinematic());
            outsideStart.push_back(blocks[i]->GetObject().Position());
            continue;
        }
        EXPECT_TRUE(blocks[i]->IsReleased());
        EXPECT_FALSE(body.IsKinematic());
        const Vec3 away = (layout[i].position - shot.impact).Normalized();
        // With radius 4, face distances 0, 2 and 3 give falloffs 1, 0.5 and 0.25, hence speeds 10,
        // 5 and 2.5 and damages 0.5, 0.25 and 0.125.
        const float falloff = 1.0f - layout[i].faceDistance / 4.0f;
        EXPECT_NEAR(Vec3::Dot(body.Velocity(), away), 10.0f * falloff, 0.05f)
            << "impulse 10 on mass 1, linear";
        // Subtracting the part of the velocity along the push leaves the sideways part, which must
        // be nearly zero.
        EXPECT_NEAR(Vec3::Distance(body.Velocity(), away * Vec3::Dot(body.Velocity(), away)), 0.0f, 1e-3f)
            << "straight away from the impact";
        EXPECT_NEAR(blocks[i]->Damage(), 0.5f * falloff, 1e-3f);
    }
    Seconds(1.0f);
    std::size_t k = 0;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].faceDistance >= 0.0f) continue;
        // Compared exactly, with no tolerance: a body that was not released must not have moved at
        // all.
        EXPECT_EQ(blocks[i]->GetObject().Position(), outsideStart[k++])
            << layout[i].name << " outside the radius";
    }
    // From x = 5 at a speed of about 10 the block could cover some 10 units in the second, so 8
    // leaves a wide margin.
    EXPECT_GT(blocks[0]->GetObject().Position().x, 8.0f) << "the struck block flew off";
}

TEST_F(FractureGunTest, EnoughDamageSplitsTheBodiesAndThePiecesFlyAwayFromTheImpact) {
    FractureBody& near = Block("Near", {5, 0, 0});
    // The near face is at x = 6.5 and the impact at 4.5. Radius 3 then gives 1 - 2/3, so a third
    // of the damage, which releases this block but does not break it at the default toughness.
    FractureBody& far = Block("Far", {7, 0, 0});
    FractureGun& gun = Gun({0, 0, 0}, &near.GetObject(), 3.0f, 8.0f, 1.0f);
    Steps(1);

    gun.Shoot();
    EXPECT_TRUE(near.IsBroken()) << "full damage at the struck face";
    EXPECT_FALSE(far.IsBroken()) << "its face 2 from the impact takes a third";
    EXPECT_TRUE(far.IsReleased());
    // Makes sure no piece is missing before the loop, which would otherwise check only those left.
    ASSERT_EQ(near.LivePieces(), near.Pieces());
    for (SceneObject* piece : near.LivePieceObjects()) {
        EXPECT_GT(piece->GetComponent<RigidBody>()->Velocity().x, 0.0f);
    }
}

// One way to make a shot fail. The spoil function runs after the scene is built and just before
// Shoot, and message is a part of the error text that must appear.
struct Misfire {
    const char* name;
    std::function<void(World&, FractureGun&, SceneObject& target)> spoil;
    const char* message;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class FractureGunMisfireTest : public FractureGunTest, public testing::WithParamInterface<Misfire> {};

TEST_P(FractureGunMisfireTest, ThrowsAFractureErrorSayingWhy) {
    FractureBody& block = Block("Block", {5, 0, 0});
    FractureGun& gun = Gun({0, 0, 0}, &block.GetObject(), 2.0f, 5.0f, 1.0f);
    // Some cases destroy the block, after which the plain reference must not be used. The Ref is
    // asked instead, and gives null once the block is gone.
    const Ref<FractureBody> kept(&block);
    GetParam().spoil(world, gun, block.GetObject());
    try {
        gun.Shoot();
        // Reached only if Shoot returns normally. An exception of another type passes the catch
        // below and fails the test through GoogleTest.
        FAIL() << "no error";
    } catch (const FractureError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
    if (kept.Get() != nullptr) {
        EXPECT_FALSE(kept.Get()->IsReleased()) << "a failed shot touches nothing";
    }
}

// OutOfRange sets the limit to 4.9, between the block's face at 4.5 and its centre at 5, so the
// range has to be measured to the target's position and not to its surface.
INSTANTIATE_TEST_SUITE_P(
    Fracture, FractureGunMisfireTest,
    testing::Values(
        Misfire{"NoTarget", [](World&, FractureGun& gun, SceneObject&) { gun.SetTarget(nullptr); },
                "has no target"},
        Misfire{"TargetDestroyed",
                [](World& w, FractureGun&, SceneObject& target) {
                    // The frame lets the destruction finish. The next case leaves it out, so there
                    // the target is still waiting to be removed when the gun fires.
                    w.Destroy(target);
                    w.Frame(0.02f);
                },
                "target is gone"},
        Misfire{"TargetDestroyPending",
                [](World& w, FractureGun&, SceneObject& target) { w.Destroy(target); }, "target is gone"},
        Misfire{"TargetInactive", [](World&, FractureGun&, SceneObject& target) { target.SetActive(false); },
                "target is gone"},
        Misfire{"OutOfRange", [](World&, FractureGun& gun, SceneObject&) { gun.SetMaxDistance(4.9f); },
                "out of range"}),
    [](const testing::TestParamInfo<Misfire>& param) { return param.param.name; });

TEST_F(FractureGunTest, StrikesTheFirstSolidSurfaceOnTheWayPastItsOwnColliders) {
    FractureBody& target = Block("Target", {10, 0, 0});
    FractureBody& shield = Block("Shield", {6, 0, 0}, 1000.0f);
    FractureGun& gun = Gun({0, 0, 0}, &target.GetObject(), 1.0f, 5.0f, 1.0f);
    // The gun sits inside a barrel of its own, with a trigger sphere around it.
    gun.GetObject().AddComponent<BoxCollider>().SetSize({1, 1, 1});
    SceneObject& sensor = world.CreateObject("Sensor", &gun.GetObject());
    auto& sphere = sensor.AddComponent<SphereCollider>();
    // If this sphere counted as a hit, it would stop the shot about 3 from the gun, short of the
    // shield's face at 5.5.
    sphere.SetRadius(3.0f);
    sphere.SetIsTrigger(true);
    Steps(1);

    const FractureShot shot = gun.Shoot();
    EXPECT_NEAR(Vec3::Distance(shot.impact, {5.5f, 0, 0}), 0.0f, 1e-3f) << "the shield's face, in the way";
    EXPECT_TRUE(shield.IsReleased());
    EXPECT_FALSE(target.IsReleased()) << "4 behind the impact, radius 1";

    // With nothing solid on the way the target's own position is the impact.
    SceneObject& ghost = world.CreateObject("Ghost");
    // The ghost has no collider and lies along z, away from the two blocks on the x axis, so the
    // shot meets nothing solid.
    ghost.SetPosition({0, 0, 12});
    gun.SetTarget(&ghost);
    EXPECT_EQ(gun.Shoot().impact, Vec3(0, 0, 12));
}

}  // namespace
}  // namespace fracture_test
