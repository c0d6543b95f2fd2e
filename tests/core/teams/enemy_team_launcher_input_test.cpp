#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/teams/enemy/enemy_team_launcher_input.h"

namespace Core::Teams::Enemy {
namespace {

TEST(EnemyTeamLauncherInput, EveryThrowDragsBelowTheSlingshotOntoTheRightHalfThenReleases) {
    // One slot for each step of 0.05 over half of the field width 10: x = 0 is slot 0 and x = 4.95
    // is slot 99.
    std::vector<int> seen(100, 0);
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        EnemyTeamLauncherInput input(10.0f, seed);
        std::vector<char> order;
        platform::Vec2 drag{-1.0f, 0.0f};
        input.Drag().Subscribe([&](platform::Vec2 at) {
            drag = at;
            order.push_back('d');
        });
        input.Released().Subscribe([&] { order.push_back('r'); });
        input.ToggleInput(true);
        ASSERT_EQ(order, (std::vector<char>{'d', 'r'})) << "seed " << seed;
        EXPECT_EQ(drag.y, -4.0f);
        // Fatal checks, because x becomes an index into `seen` below and a value outside the range
        // would write past its 100 slots.
        ASSERT_GE(drag.x, 0.0f) << "seed " << seed;
        ASSERT_LE(drag.x, 4.95f + 1e-5f) << "seed " << seed;
        const float steps = drag.x / 0.05f;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "x on the 0.05 grid, seed " << seed;
        ++seen[static_cast<int>(std::lround(steps))];
    }
    int distinct = 0;
    for (int count : seen) distinct += count > 0 ? 1 : 0;
    // 300 even draws over 100 slots leave a slot empty with a chance of about 5 percent, so about
    // 95 are expected and 80 leaves a wide margin.
    EXPECT_GT(distinct, 80) << "the seeds spread the throws over the whole half";
}

TEST(EnemyTeamLauncherInput, SwitchingOffRaisesNothingAndDrawsNoNumber) {
    EnemyTeamLauncherInput toggled(10.0f, 42);
    EnemyTeamLauncherInput fresh(10.0f, 42);
    int events = 0;
    toggled.Drag().Subscribe([&](platform::Vec2) { ++events; });
    toggled.Released().Subscribe([&] { ++events; });
    for (int i = 0; i < 5; ++i) toggled.ToggleInput(false);
    EXPECT_EQ(events, 0);
    platform::Vec2 a, b;
    // This listener joins the counting one, which goes on counting; `events` is no longer read
    // from here on.
    toggled.Drag().Subscribe([&](platform::Vec2 at) { a = at; });
    fresh.Drag().Subscribe([&](platform::Vec2 at) { b = at; });
    // Had a switch-off drawn a number, `toggled` would be five draws ahead of `fresh` and the
    // places would differ.
    for (int i = 0; i < 10; ++i) {
        toggled.ToggleInput(true);
        fresh.ToggleInput(true);
        EXPECT_EQ(a.x, b.x) << "throw " << i;
    }
}

TEST(EnemyTeamLauncherInput, WithNoListenersItStillDrawsSoTheNextThrowIsTheSame) {
    EnemyTeamLauncherInput silent(10.0f, 7);
    EnemyTeamLauncherInput heard(10.0f, 7);
    silent.ToggleInput(true);
    heard.ToggleInput(true);
    platform::Vec2 a, b;
    silent.Drag().Subscribe([&](platform::Vec2 at) { a = at; });
    heard.Drag().Subscribe([&](platform::Vec2 at) { b = at; });
    // The second throw of both inputs. They match only if the first one, raised with nobody
    // subscribed, advanced both sequences equally.
    silent.ToggleInput(true);
    heard.ToggleInput(true);
    EXPECT_EQ(a.x, b.x);
}

}  // namespace
}  // namespace Core::Teams::Enemy
