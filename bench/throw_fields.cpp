// Headless throws into each shipped throw field, with the real ball, field, points and gates:
// how many throws run per wall second, and over 100 seeded throws per field the median throw
// length in game seconds and the median number of points collected. The ball leaves the
// slingshot's place at the slingshot's launch force toward a drag point drawn from the seed,
// the way the enemy and a player aiming down into the field drag.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/ball_system/i_ball.h"
#include "core/fx/fx_installer.h"
#include "core/points/points_manager_installer.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/teams/team_prefab.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"

namespace {

const char* const kFields[] = {"templates/fields/peg_garden_field.json", "templates/fields/zigzag_field.json",
                               "templates/fields/funnel_field.json"};
constexpr platform::Vec3 kSlingshot{2.5f, 2.0f, 0.0f};
constexpr float kLaunchForce = 16.0f;  // the slingshot template's
constexpr int kMaxFrames = 60 * 30;

struct Throw {
    bool ended = false;
    double seconds = 0.0;
    int points = 0;
    /// Most balls of the throw in flight at once: above 1 when a gate copied the ball.
    int mostBalls = 1;
};

Throw ThrowInto(const std::shared_ptr<platform::ContentLibrary>& library, const char* field,
                std::uint64_t seed) {
    platform::HeadlessApp app(seed);
    platform::World& world = app.GetWorld();
    auto& loader = world.Service<platform::ContentLoader>();
    loader.SetLibrary(library);
    Core::FX::FXInstaller installer = *loader.LoadData<Core::FX::FXInstaller>({"data/fx_installer.json"});
    installer.LoadAllFXEffects(world);
    const Core::FX::FXPlayer fx = installer.CreateFXPlayer();
    Core::Teams::TeamPrefab team = *loader.LoadData<Core::Teams::TeamPrefab>({"data/teams/player_team.json"});
    Core::Teams::BallFactory& balls = team.TeamData().BallFactory();
    balls.Initalize(world, fx);

    loader.Instantiate({field});
    auto points = Core::Points::PointsManagerInstaller{}.Create(world, fx);
    Core::BallSystem::IBall& ball = balls.Create();
    ball.SetPosition(kSlingshot);
    auto record = std::make_shared<Core::Teams::TeamBallThrowResult>(nullptr);
    ball.OnAttackStart(record);
    bool ended = false;
    ball.EnteredRespawnZone().Subscribe([&](Core::BallSystem::IBall&) { ended = true; });
    platform::Random random(seed);
    ball.LookAt({random.Range(-4.0f, 9.0f), random.Range(-6.0f, -3.0f)});
    ball.Launch(kLaunchForce);

    const double start = world.Time().time;
    int mostBalls = 1;
    app.RunUntil(
        [&] {
            if (!ended) mostBalls = std::max(mostBalls, ball.BallsInFlight());
            return ended;
        },
        kMaxFrames);
    return {ended, world.Time().time - start, record->CollectedPointsCount(), mostBalls};
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ThrowIntoField(benchmark::State& state) {
    const char* field = kFields[state.range(0)];
    auto library = std::make_shared<platform::ContentLibrary>(SIEGEBALL_SOURCE_ASSETS);
    std::vector<double> seconds;
    std::vector<int> points;
    int unfinished = 0;
    int copied = 0;
    // Throws the ball's guard had to end because the ball came to rest or left the level.
    platform::LogCapture log;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const Throw t = ThrowInto(library, field, seed++);
        seconds.push_back(t.seconds);
        points.push_back(t.points);
        if (!t.ended) ++unfinished;
        if (t.mostBalls > 1) ++copied;
    }
    state.SetLabel(field);
    state.counters["throws_per_s"] =
        benchmark::Counter(static_cast<double>(seconds.size()), benchmark::Counter::kIsRate);
    state.counters["median_game_s"] = Median(seconds);
    state.counters["median_points"] = Median(points);
    state.counters["unfinished"] = unfinished;
    state.counters["copied"] = copied;
    state.counters["rested"] = log.Count(platform::LogLevel::Warning, "came to rest");
    state.counters["left_level"] = log.Count(platform::LogLevel::Warning, "left the level");
}

// 100 seeded throws per field: the medians are over exactly those throws.
BENCHMARK(BM_ThrowIntoField)->DenseRange(0, 2)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
