#include "core/battle_system/warriors_feeder.h"

#include <gtest/gtest.h>

#include <algorithm>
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

using Core::Bastions::Warriors::WarriorDefaultSelfFeeder;
using Core::Points::PointObject;

std::size_t Unfed(const Core::Teams::TeamBallThrowResult& result) {
    std::size_t count = 0;
    for (const auto& point : result.CollectedPoints()) count += point.Get() != nullptr && !point->IsFeeded();
    return count;
}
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
        if (walkSeconds > 0.0f)
            test_support::SetField(*made.back()->GetObject().GetComponent<WarriorDefaultSelfFeeder>(),
                                   "_walkSeconds", walkSeconds);
        return *made.back();
    }

    float walkSeconds = 0.0f;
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
        // The team needs the data with its factory already set, and the result below needs the
        // team, so these steps keep this order.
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
        // Counts slots of the type whether taken or not, so call this before other warriors of
        // that type join. With 4 such slots and free = 1, the loop adds 3.
        int total = 0;
        for (auto* slot : bastion.GetAllSpawnpoints()) total += slot->Type() == type ? 1 : 0;
        for (int i = 0; i < total - free; ++i) bastion.AddWarrior(MakeWarrior(type));
    }
    void Feed() {
        feeder.Feed(result, [this](const Core::BattleSystem::WarriorsFeeder::ThrowResult& fed) {
            // A count rather than a flag, so a second callback for the same throw would show up as
            // 2.
            ++done;
            EXPECT_EQ(fed, result);
            // Copies the flags while the callback is running, because points left without a
            // warrior change state after it returns.
            for (PointObject* point : points) feededAtDone.push_back(point->IsFeeded());
        });
    }
    bool RunUntilDone(int frames = 1200) {
        return app.RunUntil([this] { return done > 0; }, frames);
    }

    Bastion& bastion = LoadBastion("outpost_player");
    std::shared_ptr<CountingWarriorsFactory> factory = std::make_shared<CountingWarriorsFactory>(*this);
    // Declared before the result, which refers to the team without owning it. Members are
    // destroyed in reverse order, so the team outlives that reference.
    std::unique_ptr<Core::Teams::Player::PlayerTeam> team;
    std::shared_ptr<Core::Teams::TeamBallThrowResult> result;
    Vec3 spawnOffset{6, 0, 0};
    // Built from the offset, which must therefore stay declared above it.
    Core::BattleSystem::WarriorsFeeder feeder{*fxPlayer, spawnOffset};
    std::vector<PointObject*> points;
    std::vector<bool> feededAtDone;
    int done = 0;
};

TEST_F(WarriorsFeederTest, NothingToFeedIsDoneInsideFeed) {
    Feed();
    // No frame has run yet, so the callback must have come from within Feed itself.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(factory->types.empty());
}

TEST_F(WarriorsFeederTest, SendsAWarriorForEveryPointWithASlotAndPassesOverFullSlotTypes) {
    Fill(WarriorType::Stickman, 1);
    Collect(WarriorType::Stickman);
    Collect(WarriorType::BigStickman);
    Collect(WarriorType::Stickman);
    const std::size_t garrison = bastion.Warriors().size();
    std::vector<int> scores;
    result->PointsCollectedUpdated.Subscribe(
        [&](Core::Teams::TeamBallThrowResult& r, int) { scores.push_back(static_cast<int>(Unfed(r))); });

    Feed();
    // Both warriors that have a slot are made at once, at the spawn spot, in collection order;
    // the second stickman has none and gets no warrior.
    ASSERT_EQ(factory->types, (std::vector<WarriorType>{WarriorType::Stickman, WarriorType::BigStickman}));
    for (TestWarrior* made : factory->made)
        ExpectVec(made->GetObject().Position(), bastion.Position() + spawnOffset);
    EXPECT_FALSE(points[0]->IsFeeded()) << "a point counts as fed when its warrior is in";

    ASSERT_TRUE(RunUntilDone());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(bastion.Warriors().size(), garrison + 2);
    // The score fell by one at each arrival; the point without a slot was still unfed when the
    // battle was told, and cleaned after (the last 0).
    EXPECT_EQ(scores, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(feededAtDone, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(points[2]->IsFeeded());
    ExpectVec(factory->made[1]->GetObject().Position(), {-29 + 1.5f, 5, 0});

    app.Step(120);
    EXPECT_EQ(done, 1);
}

TEST_F(WarriorsFeederTest, WalkersSetOffAnIntervalApartEachToItsOwnSlotAndABigThrowIsInWithinThreeSeconds) {
    // As the game is tuned: each walk 1.3 s, 0.3 s apart, all set off within 1.5 s.
    Core::BattleSystem::WarriorsFeeder tuned{*fxPlayer, spawnOffset, 0.3f, 1.5f};
    EXPECT_FLOAT_EQ(tuned.IntervalFor(1), 0.0f);
    EXPECT_FLOAT_EQ(tuned.IntervalFor(3), 0.3f);
    EXPECT_FLOAT_EQ(tuned.IntervalFor(11), 0.15f);
    factory->walkSeconds = 1.3f;
    for (int i = 0; i < 6; ++i) Collect(WarriorType::Stickman);
    Collect(WarriorType::BigStickman);
    Collect(WarriorType::ExplosiveBarrel);
    const std::size_t garrison = bastion.Warriors().size();
    std::vector<Vec3> slots;
    for (const WarriorType type :
         {WarriorType::Stickman, WarriorType::BigStickman, WarriorType::ExplosiveBarrel}) {
        for (auto* slot : bastion.GetFreeSpawnpoints(type)) slots.push_back(slot->Position());
    }
    const double start = world.Time().time;
    tuned.Feed(result, [this](const Core::BattleSystem::WarriorsFeeder::ThrowResult&) { ++done; });
    const std::size_t sent = factory->made.size();
    ASSERT_EQ(sent, slots.size());
    ASSERT_GE(sent, 6u);
    std::vector<double> setOff(sent, -1.0), arrived(sent, -1.0);
    std::vector<Vec3> seatedAt(sent);
    const Vec3 spot = bastion.Position() + spawnOffset;
    const auto seated = [this](const TestWarrior* warrior) {
        const auto in = bastion.Warriors();
        return std::find(in.begin(), in.end(), warrior) != in.end();
    };
    ASSERT_TRUE(app.RunUntil(
        [&] {
            for (std::size_t i = 0; i < sent; ++i) {
                const Vec3 at = factory->made[i]->GetObject().Position();
                if (setOff[i] < 0 && Vec3::Distance(at, spot) > 1e-3f) setOff[i] = world.Time().time - start;
                if (arrived[i] < 0 && seated(factory->made[i])) {
                    arrived[i] = world.Time().time - start;
                    seatedAt[i] = at;
                }
            }
            return done > 0;
        },
        600));
    const float interval = tuned.IntervalFor(static_cast<int>(sent));
    // Stickmen first, in collection order, then the big one and the barrel, each in the slot it
    // walked to (seen the frame after it was seated).
    for (std::size_t i = 0; i < sent; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(setOff[i], interval * static_cast<float>(i), 0.04);
        // A walk of 1.3 s ends when the warrior is within half a unit of its slot.
        EXPECT_GT(arrived[i] - setOff[i], 0.9);
        EXPECT_LT(arrived[i] - setOff[i], 1.4);
        ExpectVec(seatedAt[i], slots[i]);
    }
    EXPECT_LT(world.Time().time - start, 3.0);
    EXPECT_EQ(bastion.Warriors().size(), garrison + sent);
}

TEST_F(WarriorsFeederTest, PointsWithNoFreeSlotMakeNoWarriorAndDoneComesOnce) {
    // With no slot free, no walk has to be waited for, and the whole feed ends inside the call.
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
    EXPECT_EQ(factory->types.size(), 2u);
    EXPECT_EQ(bastion.Warriors().size(), garrison);
    EXPECT_EQ(done, 0);
}

// A restart while warriors walk in: the battle stops its feeder and is freed a frame later.
// The walkers are in no slot, so no bastion removes them; the feeder does, and their arrivals,
// had they come, would reach no freed feeder.
TEST_F(WarriorsFeederTest, TheWalkerGoesWithAStoppedFeederAndNothingReachesTheFreedOne) {
    Collect(WarriorType::Stickman);
    Collect(WarriorType::Stickman);
    const std::size_t garrison = bastion.Warriors().size();
    auto stopped = std::make_unique<Core::BattleSystem::WarriorsFeeder>(*fxPlayer, spawnOffset);
    stopped->Feed(result, [this](const Core::BattleSystem::WarriorsFeeder::ThrowResult&) { ++done; });
    // Both stickmen have a slot (the outpost starts with four of its six filled): both walk.
    ASSERT_EQ(factory->made.size(), 2u);
    platform::Ref<TestWarrior> first(factory->made[0]);
    platform::Ref<TestWarrior> second(factory->made[1]);
    EXPECT_EQ(stopped->Walkers(),
              (std::vector<Core::Bastions::Warriors::IWarrior*>{first.Get(), second.Get()}));
    EXPECT_EQ(stopped->Walker(), first.Get());

    stopped->DestroySelf();
    stopped.reset();
    app.RunFor(5.0);
    EXPECT_EQ(first.Get(), nullptr) << "a walker was left in the scene";
    EXPECT_EQ(second.Get(), nullptr) << "a walker was left in the scene";
    EXPECT_EQ(factory->made.size(), 2u);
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
    EXPECT_EQ(factory->made.size(), 2u) << "a freed feeder made another warrior";
    EXPECT_EQ(bastion.Warriors().size(), garrison);
    EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace bastion_test
