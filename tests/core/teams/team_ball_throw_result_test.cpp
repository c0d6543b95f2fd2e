/*
 * Tests the record of the points one throw has hit, and how those points are later handed out for
 * feeding. Entries are appended and stay; feeding sets a flag on the point itself, so entries that
 * share a point change together. The index given to TakePointToFeed counts the unfed entries, and
 * the event carries the number of all entries. The fixture logs that number at each raise, and
 * tests clear the log after their set-up.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/points/point_object.h"
#include "core/teams/team_ball_throw_result.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace Core::Teams {
namespace {

using Points::PointObject;

/// A record over real point objects from the shipped stickman template, with every raise of
/// its event kept as (count at the raise).
class ThrowRecord : public testing::Test {
protected:
    // The record gets an empty team reference, as nothing here asks for its team. The content root
    // has to be set before NewPoint loads its template.
    ThrowRecord() : record(platform::Ref<ITeam>()) {
        world.SetRethrowExceptions(true);
        world.Service<platform::ContentLoader>().SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        record.PointsCollectedUpdated.Subscribe([this](TeamBallThrowResult& raised, int count) {
            EXPECT_EQ(&raised, &record);
            raises.push_back(count);
        });
    }

    PointObject& NewPoint() {
        platform::SceneObject& object =
            world.Service<platform::ContentLoader>().Instantiate({"templates/points/stickman_point.json"});
        return *object.GetComponentInChildren<PointObject>();
    }
    // Counts entries, not distinct points: an unfed point that stands twice adds 2.
    int Unfed() const {
        int count = 0;
        for (const auto& point : record.CollectedPoints()) count += point->IsFeeded() ? 0 : 1;
        return count;
    }

    // Declared first because `world` refers into it; being destroyed last, it also outlives the
    // record.
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    TeamBallThrowResult record;
    std::vector<int> raises;
};

TEST_F(ThrowRecord, PointsAreKeptInTheOrderTheyWereHitAndEachHitIsAnnounced) {
    EXPECT_EQ(record.CollectedPointsCount(), 0);
    EXPECT_TRUE(record.CollectedPoints().empty());
    PointObject& a = NewPoint();
    PointObject& b = NewPoint();
    record.AddPoint(a);
    record.AddPoint(b);
    record.AddPoint(a);  // brought back by a refresh point and hit again
    ASSERT_EQ(record.CollectedPointsCount(), 3);
    EXPECT_EQ(record.CollectedPoints()[0].Get(), &a);
    EXPECT_EQ(record.CollectedPoints()[1].Get(), &b);
    EXPECT_EQ(record.CollectedPoints()[2].Get(), &a);
    EXPECT_EQ(raises, (std::vector<int>{1, 2, 3}));
}

TEST_F(ThrowRecord, FeedingWalksTheUnfedPointsByIndexAndNeverLowersTheCount) {
    PointObject& a = NewPoint();
    PointObject& b = NewPoint();
    PointObject& c = NewPoint();
    for (PointObject* p : {&a, &b, &c}) record.AddPoint(*p);
    raises.clear();
    PointObject* taken = nullptr;
    // The unfed entries are a, b, c, so index 1 is b. After that they are a, c, and the same index
    // gives c.
    ASSERT_TRUE(record.TakePointToFeed(taken, 1));
    EXPECT_EQ(taken, &b);
    EXPECT_TRUE(b.IsFeeded());
    ASSERT_TRUE(record.TakePointToFeed(taken, 1));
    EXPECT_EQ(taken, &c);
    EXPECT_EQ(raises, (std::vector<int>{3, 3})) << "the event carries every entry, fed or not";
    EXPECT_EQ(Unfed(), 1);
}

TEST_F(ThrowRecord, APointStandingTwiceIsHandedOutOnce) {
    PointObject& a = NewPoint();
    PointObject& b = NewPoint();
    record.AddPoint(a);
    record.AddPoint(b);
    record.AddPoint(a);
    PointObject* taken = nullptr;
    // The entries are a, b, a. Feeding the first marks the shared point, so the third drops out
    // too and b is all that is left.
    ASSERT_TRUE(record.TakePointToFeed(taken, 0));
    EXPECT_EQ(taken, &a);
    EXPECT_EQ(Unfed(), 1) << "both entries of the fed point count as fed";
    ASSERT_TRUE(record.TakePointToFeed(taken, 0));
    EXPECT_EQ(taken, &b);
    EXPECT_FALSE(record.TakePointToFeed(taken, 0));
}

TEST_F(ThrowRecord, NothingLeftToFeedGivesFalseAndRaisesNothing) {
    // Starts out non-null to show that a refused take resets the pointer as well as returning
    // false.
    PointObject* taken = &NewPoint();
    EXPECT_FALSE(record.TakePointToFeed(taken, 0));
    EXPECT_EQ(taken, nullptr);
    PointObject& a = NewPoint();
    record.AddPoint(a);
    // The point is fed from outside the record, which must still see it, since the flag lives on
    // the point.
    a.SetIsFeeded(true);
    raises.clear();
    EXPECT_FALSE(record.TakePointToFeed(taken, 0));
    EXPECT_TRUE(raises.empty());
}

TEST_F(ThrowRecord, AnIndexPastTheUnfedPointsIsRefusedAndMarksNothing) {
    PointObject& a = NewPoint();
    PointObject& b = NewPoint();
    record.AddPoint(a);
    record.AddPoint(b);
    raises.clear();
    PointObject* taken = nullptr;
    // With two unfed points the valid indices are 0 and 1, so 2 is the first one refused. Unlike
    // the empty case, which returns false, a bad index throws as long as something is left to
    // feed.
    for (int index : {2, 5, -1}) {
        EXPECT_THROW(record.TakePointToFeed(taken, index), platform::ArgumentOutOfRangeError) << index;
    }
    EXPECT_EQ(Unfed(), 2);
    EXPECT_TRUE(raises.empty());
}

TEST_F(ThrowRecord, CleaningMarksEveryPointFedLogsAndAnnouncesTheTotal) {
    platform::LogCapture log;
    record.Clean();
    // An empty record still announces its total, here 0.
    EXPECT_EQ(raises, (std::vector<int>{0}));
    EXPECT_EQ(log.Count(platform::LogLevel::Log, "Cleaned"), 1);
    PointObject& a = NewPoint();
    PointObject& b = NewPoint();
    record.AddPoint(a);
    record.AddPoint(b);
    raises.clear();
    record.Clean();
    EXPECT_TRUE(a.IsFeeded());
    EXPECT_TRUE(b.IsFeeded());
    // One raise for the whole cleaning, not one for each point, and it carries both entries
    // although they are now fed.
    EXPECT_EQ(raises, (std::vector<int>{2}));
    PointObject* taken = nullptr;
    EXPECT_FALSE(record.TakePointToFeed(taken, 0));
}

}  // namespace
}  // namespace Core::Teams
