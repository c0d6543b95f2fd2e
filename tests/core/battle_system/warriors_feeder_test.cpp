#include "core/battle_system/warriors_feeder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/bastions/bastion_world.h"
#include "core/bastions/warriors/i_warriors_factory.h"
#include "core/points/point_object.h"
#include "core/teams/player/player_team.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/teams/team_data.h"

namespace bastion_test {
namespace {

using Core::Points::PointObject;
using platform::Vec3;

/// Makes the walking test warriors and notes, for each, how many warriors the bastion held.
class CountingWarriorsFactory : public Core::Bastions::Warriors::IWarriorsFactory {
public:
    explicit CountingWarriorsFactory(BastionWorld& world) : _world(world) {}
    void LoadAll() override {}
    IWarrior& Create(WarriorType type, const Core::FX::FXPlayer&,
                     Core::Bastions::IBastion& bastion) override {
        types.push_back(type);
        garrisonAtCreate.push_back(bastion.Warriors().size());
        made.push_back(&_world.MakeWarrior(type));
        return *made.back();
    }

    std::vector<WarriorType> types;
    std::vector<std::size_t> garrisonAtCreate;
    std::vector<TestWarrior*> made;

private:
    BastionWorld& _world;
};

class WarriorsFeederTest : public BastionWorld {
protected:
    WarriorsFeederTest() {
        bastion.Initialize();
        auto data = std::make_shared<Core::Teams::TeamData>();
        data->SetWarriorsFactory(factory);
        team = std::make_unique<Core::Teams::Player::PlayerTeam>(data, nullptr, nullptr, &bastion);
        result =
            std::make_shared<Core::Teams::TeamBallThrowResult>(platform::Ref<Core::Teams::ITeam>(team.get()));
    }
    /// A collected point of that type, in collection order.
    PointObject& Collect(WarriorType type) {
        platform::SceneObject& object = world.CreateObject("Point");
        PointObject& point = object.AddComponent<PointObject>();
        test_support::SetField(point, "_warriorType", type);
        result->AddPoint(point);
        points.push_back(&point);
        return point;
    }
    /// Fills all but `free` of the bastion's slots of that type.
    void Fill(WarriorType type, int free) {
        int total = 0;
        for (auto* slot : bastion.GetAllSpawnpoints()) total += slot->Type() == type ? 1 : 0;
        for (int i = 0; i < total - free; ++i) bastion.AddWarrior(MakeWarrior(type));
    }
    void Feed() {
        feeder.Feed(result, [this](const Core::BattleSystem::WarriorsFeeder::ThrowResult& fed) {
            ++done;
            EXPECT_EQ(fed, result);
            for (PointObject* point : points) feededAtDone.push_back(point->IsFeeded());
        });
    }
    bool RunUntilDone(int frames = 1200) {
        return app.RunUntil([this] { return done > 0; }, frames);
    }

    Bastion& bastion = LoadBastion("outpost_player");
    std::shared_ptr<CountingWarriorsFactory> factory = std::make_shared<CountingWarriorsFactory>(*this);
    std::unique_ptr<Core::Teams::Player::PlayerTeam> team;
    std::shared_ptr<Core::Teams::TeamBallThrowResult> result;
    Vec3 spawnOffset{6, 0, 0};
    Core::BattleSystem::WarriorsFeeder feeder{*fxPlayer, spawnOffset};
    std::vector<PointObject*> points;
    std::vector<bool> feededAtDone;
    int done = 0;
};

TEST_F(WarriorsFeederTest, NothingToFeedIsDoneInsideFeed) {
    Feed();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(factory->types.empty());
}

TEST_F(WarriorsFeederTest, FeedsOneWarriorAtATimeInCollectionOrderAndPassesOverFullSlotTypes) {
    Fill(WarriorType::Stickman, 1);
    Collect(WarriorType::Stickman);
    Collect(WarriorType::BigStickman);
    Collect(WarriorType::Stickman);
    const std::size_t garrison = bastion.Warriors().size();

    Feed();
    ASSERT_EQ(factory->types.size(), 1u);
    TestWarrior& first = *factory->made[0];
    ExpectVec(first.GetObject().Position(), bastion.Position() + spawnOffset);
    EXPECT_TRUE(points[0]->IsFeeded());
    EXPECT_FALSE(points[1]->IsFeeded());

    ASSERT_TRUE(RunUntilDone());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(factory->types, (std::vector<WarriorType>{WarriorType::Stickman, WarriorType::BigStickman}));
    // Each warrior was made only after the one before it had joined the bastion.
    EXPECT_EQ(factory->garrisonAtCreate, (std::vector<std::size_t>{garrison, garrison + 1}));
    EXPECT_EQ(bastion.Warriors().size(), garrison + 2);
    // The second stickman had no slot: still unfed when the battle is told, cleaned after.
    EXPECT_EQ(feededAtDone, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(points[2]->IsFeeded());
    ExpectVec(factory->made[1]->GetObject().Position(), {-29 + 1.5f, 5, 0});

    app.Step(120);
    EXPECT_EQ(done, 1);
}

TEST_F(WarriorsFeederTest, EveryWarriorStartsFromTheSpawnSpotWhateverItsSlot) {
    Collect(WarriorType::Stickman);
    Collect(WarriorType::ExplosiveBarrel);
    Feed();
    const Vec3 start = bastion.Position() + spawnOffset;
    ExpectVec(factory->made[0]->GetObject().Position(), start);
    ASSERT_TRUE(app.RunUntil([this] { return factory->made.size() == 2; }, 600));
    // Made inside the first one's arrival; at most one frame's walk from the spot.
    EXPECT_LE(platform::Vec3::Distance(factory->made[1]->GetObject().Position(), start),
              10.0f / 60.0f + 1e-3f);
    ASSERT_TRUE(RunUntilDone());
}

TEST_F(WarriorsFeederTest, PointsWithNoFreeSlotMakeNoWarriorAndDoneComesOnce) {
    Fill(WarriorType::ExplosiveBarrel, 0);
    Collect(WarriorType::ExplosiveBarrel);
    Collect(WarriorType::ExplosiveBarrel);
    Feed();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(factory->types.empty());
    EXPECT_TRUE(points[0]->IsFeeded() && points[1]->IsFeeded());
}

TEST_F(WarriorsFeederTest, AnArrivalAfterTheBattleStoppedIsIgnored) {
    Collect(WarriorType::Stickman);
    Collect(WarriorType::Stickman);
    const std::size_t garrison = bastion.Warriors().size();
    Feed();
    feeder.DestroySelf();
    app.RunFor(5.0);
    EXPECT_EQ(factory->types.size(), 1u);
    EXPECT_EQ(bastion.Warriors().size(), garrison);
    EXPECT_EQ(done, 0);
}

// A restart while a warrior walks in: the battle stops its feeder and is freed a frame later.
// The walker is in no slot, so no bastion removes it; the feeder does, and its arrival, had it
// come, would reach no freed feeder.
TEST_F(WarriorsFeederTest, TheWalkerGoesWithAStoppedFeederAndNothingReachesTheFreedOne) {
    Collect(WarriorType::Stickman);
    Collect(WarriorType::Stickman);
    const std::size_t garrison = bastion.Warriors().size();
    auto stopped = std::make_unique<Core::BattleSystem::WarriorsFeeder>(*fxPlayer, spawnOffset);
    stopped->Feed(result, [this](const Core::BattleSystem::WarriorsFeeder::ThrowResult&) { ++done; });
    ASSERT_EQ(factory->made.size(), 1u);
    platform::Ref<TestWarrior> walker(factory->made[0]);
    EXPECT_EQ(stopped->Walker(), walker.Get());

    stopped->DestroySelf();
    stopped.reset();
    app.RunFor(5.0);
    EXPECT_EQ(walker.Get(), nullptr) << "the walker was left in the scene";
    EXPECT_EQ(factory->made.size(), 1u);
    EXPECT_EQ(bastion.Warriors().size(), garrison);
    EXPECT_EQ(done, 0);
}

// The same freed feeder without a stop first: its walker's arrival is dropped.
TEST_F(WarriorsFeederTest, AnArrivalAfterTheFeederIsGoneReachesNothing) {
    Collect(WarriorType::Stickman);
    Collect(WarriorType::Stickman);
    const std::size_t garrison = bastion.Warriors().size();
    auto freed = std::make_unique<Core::BattleSystem::WarriorsFeeder>(*fxPlayer, spawnOffset);
    freed->Feed(result, [this](const Core::BattleSystem::WarriorsFeeder::ThrowResult&) { ++done; });
    freed.reset();
    app.RunFor(5.0);
    EXPECT_EQ(factory->made.size(), 1u) << "a freed feeder made the next warrior";
    EXPECT_EQ(bastion.Warriors().size(), garrison);
    EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace bastion_test
