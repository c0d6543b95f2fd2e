/*
 * Shoots a blast at the shipped enemy outpost and follows its health from full, through the
 * collapse, to a steady value. The fixture loads the outpost onto flat ground and gathers its
 * blocks once, and the test uses that list to pick the target and to judge which blocks were
 * freed, fell or stayed. Distances are taken right after the shot, before the simulation moves
 * anything.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/bastions/bastion.h"
#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_part.h"
#include "platform/content/content_loader.h"
#include "platform/fracture/fracture_body.h"
#include "platform/fracture/fracture_gun.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace {

using platform::FractureBody;
using platform::SceneObject;
using platform::Vec3;

/// The shipped outpost on flat ground, set up as the battle sets a bastion up.
class BastionBlastContentTest : public testing::Test {
protected:
    BastionBlastContentTest() {
        world.SetRethrowExceptions(true);
        auto& content = world.Service<platform::ContentLoader>();
        content.SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        // The box is 1 high and centred at -0.5, so its top lies at y = 0.
        SceneObject& ground = world.CreateObject("Ground");
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<platform::BoxCollider>().SetSize({200, 1, 40});
        SceneObject& root = content.Instantiate({"templates/bastions/outpost_enemy.json"});
        bastion = root.GetComponent<Core::Bastions::Bastion>();
        bastion->Initialize();
        root.GetComponentsInChildren(blocks);
    }

    // Returns null when there are no blocks, which is why the test first asserts that the list is
    // not empty. On equal distances the earlier block wins.
    FractureBody* NearestBlock(Vec3 point) const {
        FractureBody* best = nullptr;
        for (FractureBody* block : blocks) {
            if (best == nullptr || Vec3::Distance(block->GetObject().Position(), point) <
                                       Vec3::Distance(best->GetObject().Position(), point))
                best = block;
        }
        return best;
    }

    platform::HeadlessApp app;
    // Must stay below app, since members are initialised in the order they are declared and this
    // one calls app.
    platform::World& world = app.GetWorld();
    Core::Bastions::Bastion* bastion = nullptr;
    std::vector<FractureBody*> blocks;
};

TEST_F(BastionBlastContentTest, ABlastBreaksTheBlocksAroundItAndTheHealthFallsThenSettles) {
    ASSERT_FALSE(blocks.empty());
    ASSERT_EQ(bastion->Health(), 1.0f);
    app.Step(120);
    EXPECT_EQ(bastion->Health(), 1.0f) << "a bastion nobody touches keeps standing";

    // An explosive arrow's shot at the first part's aim point, from the upper left.
    const Vec3 aim = bastion->Parts().front().Get()->VulnerablePosition();
    FractureBody* struck = NearestBlock(aim);
    SceneObject& gunObject = world.CreateObject("Blast");
    // The offset puts the gun about 4.24 units from the block, farther than its radius of 3, and
    // the distances below are measured from the impact point, not from the gun.
    gunObject.SetPosition(struck->GetObject().Position() + Vec3(-3, 3, 0));
    auto& gun = gunObject.AddComponent<platform::FractureGun>();
    gun.SetTarget(&struck->GetObject());
    gun.SetRadius(3.0f);
    gun.SetStrength(5.0f);
    gun.SetDamage(1.0f);
    const platform::FractureShot shot = gun.Shoot();
    EXPECT_GT(shot.bodiesHit, 1);
    EXPECT_TRUE(struck->IsBroken());
    std::vector<FractureBody*> far;
    for (FractureBody* block : blocks) {
        // Blocks whose centres lie between 3 and 3.87 units from the impact are left unjudged, as
        // they sit at the rim of the blast.
        if (Vec3::Distance(block->GetObject().Position(), shot.impact) > 3.0f + 0.87f) {
            EXPECT_FALSE(block->IsReleased()) << block->GetObject().Name() << " lies outside the blast";
        }
        // Remembered now, while the blocks are still in place. The list must not be empty, or the
        // later loop over it would prove nothing.
        if (Vec3::Distance(block->GetObject().Position(), shot.impact) > 7.0f) far.push_back(block);
    }
    ASSERT_FALSE(far.empty());

    app.Step(60 * 10);
    const float settled = bastion->Health();
    EXPECT_LT(settled, 1.0f);
    EXPECT_GT(settled, 0.0f);
    EXPECT_TRUE(struck->GetComponent<Core::Bastions::BastionBlock>()->IsDestructed());
    for (FractureBody* block : far) {
        EXPECT_FALSE(block->GetComponent<Core::Bastions::BastionBlock>()->IsDestructed())
            << block->GetObject().Name() << " far from the blast still stands";
    }
    int moving = 0;
    // Counts only blocks that came loose whole. Standing blocks and shattered ones are skipped.
    for (FractureBody* block : blocks) {
        auto* body = block->GetComponent<platform::RigidBody>();
        if (block->IsReleased() && !block->IsBroken() && !body->IsSleeping()) ++moving;
    }
    EXPECT_EQ(moving, 0) << "what fell has come to rest";
    app.Step(60 * 10);
    EXPECT_EQ(bastion->Health(), settled) << "and the health has stopped changing";
}

}  // namespace
