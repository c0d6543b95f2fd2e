/*
 * Loads the player and enemy warriors factories from their JSON assets and checks what they make
 * inside a bastion world. Each test gets a factory by team name or asset path; the main one asks
 * it for every supported type, then reads the concrete class and the root object's name. It goes
 * on to put the warrior into a bastion, where order matters: the bastion is initialised and its
 * free spawnpoint read before the warrior is added. The remaining tests cover a type number that
 * no warrior has and an asset of another kind.
 */
#include "core/teams/team_warriors_factory.h"

#include <gtest/gtest.h>

#include <string>

#include "core/bastions/bastion_world.h"
#include "core/bastions/warriors/archer/archer_warrior.h"
#include "core/bastions/warriors/explosive_barrel/explosive_barrel_warrior.h"
#include "core/teams/enemy/enemy_team_warriors_factory.h"
#include "core/teams/player/player_team_warriors_factory.h"
#include "platform/base/error.h"
#include "platform/content/content_error.h"

namespace bastion_test {
namespace {

using Core::Bastions::Warriors::Archer::ArcherWarrior;
using Core::Bastions::Warriors::ExplosiveBarrel::ExplosiveBarrelWarrior;

class TeamWarriorsFactoryTest : public BastionWorld {
protected:
    std::shared_ptr<Core::Bastions::Warriors::IWarriorsFactory> Load(const std::string& team) {
        return Core::Teams::TeamWarriorsFactory::Load(world,
                                                      {"data/teams/" + team + "_warriors_factory.json"});
    }
    /// The template a warrior was made from, by the name of its root object.
    static std::string NameOf(IWarrior& warrior) {
        // The cast crosses from the warrior interface to the component base. As a reference cast
        // it throws std::bad_cast when a warrior is not a component, so there is no null to check.
        return dynamic_cast<platform::Component&>(warrior).GetObject().Name();
    }
};

TEST_F(TeamWarriorsFactoryTest, EachTypeBecomesItsTeamsWarriorAndTakesASlotOfThatType) {
    Bastion& playerBastion = LoadBastion("outpost_player");
    Bastion& enemyBastion = LoadBastion("outpost_enemy");
    struct Case {
        const char* team;
        Bastion& bastion;
        WarriorType type;
    };
    const Case cases[] = {
        {"player", playerBastion, WarriorType::Stickman},
        {"player", playerBastion, WarriorType::BigStickman},
        {"player", playerBastion, WarriorType::ExplosiveBarrel},
        {"enemy", enemyBastion, WarriorType::Stickman},
        {"enemy", enemyBastion, WarriorType::BigStickman},
        {"enemy", enemyBastion, WarriorType::ExplosiveBarrel},
    };
    // Carries the name from one case to the next, so each warrior is compared with the one made
    // just before it. That spans the change of team: the fourth case, enemy Stickman, is compared
    // with the player's ExplosiveBarrel.
    std::string previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.team) + " " + Core::Bastions::WarriorTypeName(c.type));
        auto factory = Load(c.team);
        factory->LoadAll();
        factory->LoadAll();  // harmless, any number of times
        IWarrior& warrior = factory->Create(c.type, *fxPlayer, c.bastion);
        EXPECT_EQ(warrior.WarriorType(), c.type);
        const bool barrel = c.type == WarriorType::ExplosiveBarrel;
        EXPECT_EQ(dynamic_cast<ExplosiveBarrelWarrior*>(&warrior) != nullptr, barrel);
        // Both stickman types are the same C++ class, so only the reported type and the template
        // name tell them apart.
        EXPECT_EQ(dynamic_cast<ArcherWarrior*>(&warrior) != nullptr, !barrel);
        // Every team and type has a template of its own.
        EXPECT_NE(NameOf(warrior), previous);
        previous = NameOf(warrior);
        c.bastion.Initialize();
        ASSERT_TRUE(c.bastion.HasFreeSpawnpoints(c.type));
        // Copied before the warrior is added, because once the slot is taken a new query need not
        // name the same spawnpoint.
        const platform::Vec3 slot = c.bastion.GetFreeSpawnpoint(c.type).Position();
        c.bastion.AddWarrior(warrior);
        const platform::SceneObject& object = dynamic_cast<platform::Component&>(warrior).GetObject();
        ExpectVec(object.Position(), slot);
        EXPECT_LT(platform::Quat::Angle(object.Rotation(),
                                        platform::Quat::Euler(c.bastion.WarriorsDefaultRotation())),
                  0.01f);
    }
}

TEST_F(TeamWarriorsFactoryTest, ATypeOutsideTheThreeIsNotImplementedAndMakesNothing) {
    Bastion& bastion = LoadBastion("outpost_player");
    auto factory = Load("player");
    // A count of all components, compared again after the throw, shows that a refused type leaves
    // no half-built warrior in the world.
    const std::size_t objects = world.FindObjectsOfType<platform::Component>().size();
    try {
        factory->Create(static_cast<WarriorType>(7), *fxPlayer, bastion);
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        FAIL() << "made a warrior of type 7";
    } catch (const platform::NotImplementedError& error) {
        EXPECT_EQ(std::string(error.what()), "Not implemented factory for Warrior Type 7");
    }
    EXPECT_EQ(world.FindObjectsOfType<platform::Component>().size(), objects);
}

TEST_F(TeamWarriorsFactoryTest, AnAssetThatIsNoWarriorsFactoryIsAContentError) {
    // The error must come from Load itself, before any warrior is asked for.
    EXPECT_THROW(Core::Teams::TeamWarriorsFactory::Load(world, {"data/fx_installer.json"}),
                 platform::ContentError);
}

}  // namespace
}  // namespace bastion_test
