// Headless throws into each shipped throw field (every file of templates/fields/), with the
// real ball, field, points and gates, under the game scene's physics settings.
//
// BM_ThrowIntoField: how many throws run per wall second, and over 100 seeded throws per field
// the median throw length in game seconds and the median number of points collected. The ball
// leaves the slingshot's place at the slingshot's launch force toward a drag point drawn from
// the seed, the way the enemy and a player aiming down into the field drag.
//
// BM_FieldReach: 200 throws per field the way the sim's aimer throws (toward x 0..4.95 at
// y = -4), each into a fresh field: how many of the field's points were struck at least once
// (`struck_pct`), how many never (`never_struck`, named in the label) and the fewest strikes of
// any point (`least_struck`).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/ball_system/i_ball.h"
#include "core/fx/fx_installer.h"
#include "core/points/point_object.h"
#include "core/points/points_manager_installer.h"
#include "core/teams/team_ball_throw_result.h"
#include "core/teams/team_prefab.h"
#include "platform/base/log.h"
#include "platform/content/content_loader.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shipped_physics_settings.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"
#include "scratch_folder.h"

namespace {

constexpr platform::Vec3 kSlingshot{2.5f, 2.0f, 0.0f};
constexpr float kLaunchForce = 16.0f;  // the slingshot template's
constexpr int kMaxFrames = 60 * 30;
constexpr int kReachThrows = 200;

/// Where a throw's finger is let go, on the plane of play.
enum class Aim { Anywhere, Aimer };

struct Throw {
    bool ended = false;
    double seconds = 0.0;
    int points = 0;
    /// Most balls of the throw in flight at once: above 1 when a gate copied the ball.
    int mostBalls = 1;
    /// The names of the points struck, in the order struck.
    std::vector<std::string> struck;
};

platform::Vec2 DragPoint(Aim aim, platform::Random& random) {
    if (aim == Aim::Aimer) return {random.Range(0.0f, 4.95f), -4.0f};  // the sim bot's own range
    return {random.Range(-4.0f, 9.0f), random.Range(-6.0f, -3.0f)};
}

std::string PointKey(const Core::Points::PointObject& point);

/// The physics settings the game scene authors (its `PhysicsSettings`), so that the balls
/// fly and bounce as in a battle.
platform::PhysicsWorldSettings GameSettings() {
    const bench::ScratchFolder folder;
    return testsupport::ShippedPhysicsSettings(SIEGEBALL_SOURCE_ASSETS, folder.Path());
}

Throw ThrowInto(const std::shared_ptr<platform::ContentLibrary>& library, const std::string& field,
                std::uint64_t seed, Aim aim, std::vector<std::string>* allPoints = nullptr) {
    platform::HeadlessApp app(seed);
    platform::World& world = app.GetWorld();
    static const platform::PhysicsWorldSettings settings = GameSettings();
    world.Service<platform::PhysicsWorld>().SetSettings(settings);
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
    if (allPoints != nullptr) {
        allPoints->clear();
        for (Core::Points::PointObject* point : world.FindObjectsOfType<Core::Points::PointObject>())
            allPoints->push_back(PointKey(*point));
    }
    Core::BallSystem::IBall& ball = balls.Create();
    ball.SetPosition(kSlingshot);
    auto record = std::make_shared<Core::Teams::TeamBallThrowResult>(nullptr);
    ball.OnAttackStart(record);
    bool ended = false;
    ball.EnteredRespawnZone().Subscribe([&](Core::BallSystem::IBall&) { ended = true; });
    platform::Random random(seed);
    ball.LookAt(DragPoint(aim, random));
    ball.Launch(kLaunchForce);

    const double start = world.Time().time;
    int mostBalls = 1;
    app.RunUntil(
        [&] {
            if (!ended) mostBalls = std::max(mostBalls, ball.BallsInFlight());
            return ended;
        },
        kMaxFrames);
    Throw result{ended, world.Time().time - start, record->CollectedPointsCount(), mostBalls, {}};
    for (const auto& point : record->CollectedPoints()) {
        if (const Core::Points::PointObject* p = point.Get()) result.struck.push_back(PointKey(*p));
    }
    return result;
}

/// A point as a field places it: its object's name and where it stands.
std::string PointKey(const Core::Points::PointObject& point) {
    const platform::Vec3 at = point.InitialPosition();
    char where[48];
    std::snprintf(where, sizeof where, "@%.1f,%.1f", static_cast<double>(at.x), static_cast<double>(at.y));
    return point.GetObject().Name() + where;
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ThrowIntoField(benchmark::State& state, const std::string& field) {
    auto library = std::make_shared<platform::ContentLibrary>(SIEGEBALL_SOURCE_ASSETS);
    std::vector<double> seconds;
    std::vector<int> points;
    int unfinished = 0;
    int copied = 0;
    // Throws the ball's guard had to end because the ball came to rest or left the level.
    platform::LogCapture log;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const Throw t = ThrowInto(library, field, seed++, Aim::Anywhere);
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

void BM_FieldReach(benchmark::State& state, const std::string& field) {
    auto library = std::make_shared<platform::ContentLibrary>(SIEGEBALL_SOURCE_ASSETS);
    std::vector<std::string> all;
    std::map<std::string, int> strikes;
    std::vector<int> perThrow;
    platform::LogCapture log;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const Throw t = ThrowInto(library, field, seed++, Aim::Aimer, &all);
        perThrow.push_back(t.points);
        for (const std::string& name : t.struck) ++strikes[name];
    }
    int least = kReachThrows;
    std::string never;
    int struck = 0;
    for (const std::string& name : all) {
        const int n = strikes.count(name) != 0 ? strikes[name] : 0;
        least = std::min(least, n);
        if (n > 0) {
            ++struck;
        } else {
            never += (never.empty() ? "" : ",") + name;
        }
    }
    state.SetLabel(field + (never.empty() ? "" : " never: " + never));
    state.counters["points"] = static_cast<double>(all.size());
    state.counters["struck_pct"] = all.empty() ? 0.0 : 100.0 * struck / static_cast<double>(all.size());
    state.counters["never_struck"] = static_cast<double>(all.size()) - struck;
    state.counters["least_struck"] = least;
    state.counters["median_points"] = Median(perThrow);
}

std::vector<std::string> ShippedFields() {
    std::vector<std::string> fields;
    const std::filesystem::path dir = std::filesystem::path(SIEGEBALL_SOURCE_ASSETS) / "templates" / "fields";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".json")
            fields.push_back("templates/fields/" + entry.path().filename().string());
    }
    std::sort(fields.begin(), fields.end());
    return fields;
}

}  // namespace

int main(int argc, char** argv) {
    for (const std::string& field : ShippedFields()) {
        const std::string name = std::filesystem::path(field).stem().string();
        // 100 seeded throws per field: the medians are over exactly those throws.
        benchmark::RegisterBenchmark(("BM_ThrowIntoField/" + name).c_str(), BM_ThrowIntoField, field)
            ->Iterations(100)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FieldReach/" + name).c_str(), BM_FieldReach, field)
            ->Iterations(kReachThrows)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
