#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_part.h"
#include "core/ui/reflected_fields.h"
#include "platform/base/ref.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace bastion_test {

using Core::Bastions::BastionBlock;
using Core::Bastions::BastionPart;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

/// A bastion part in a headless world: the part's object with its kinematic body, and blocks
/// wired into `_blocks` the way a template does it.
class BastionPartFixture : public testing::Test {
protected:
    BastionPartFixture() { world.SetRethrowExceptions(true); }

    /// A part with `count` plain blocks in a row along x (1 apart), not yet initialised.
    BastionPart& Part(int count, bool withBody = true) {
        SceneObject& object = world.CreateObject("Part");
        if (withBody) object.AddComponent<platform::RigidBody>();
        BastionPart& part = object.AddComponent<BastionPart>();
        std::vector<Ref<BastionBlock>> blocks;
        for (int i = 0; i < count; ++i) {
            SceneObject& block = world.CreateObject("Block " + std::to_string(i));
            block.SetPosition({static_cast<float>(i), 0.5f, 0});
            blocks.emplace_back(&block.AddComponent<BastionBlock>());
        }
        SetBlocks(part, blocks);
        return part;
    }
    static void SetBlocks(BastionPart& part, const std::vector<Ref<BastionBlock>>& blocks) {
        test_support::SetField(part, "_blocks", blocks);
    }
    static BastionBlock& BlockOf(BastionPart& part, int i) {
        return *part.Blocks()[static_cast<std::size_t>(i)].Get();
    }
    /// Runs enough frames for every block of the part to be measured once more.
    void Sweep(BastionPart& part) { app.Step(static_cast<int>(part.Blocks().size()) + 1); }

    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
};

}  // namespace bastion_test
