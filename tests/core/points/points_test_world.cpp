/*
 * Supplies the ball and the headless world that the point tests share. A TestBall reports hits
 * into a Throw that it holds jointly with its copies, so the record, the flags and the counts
 * belong to the throw and not to one ball. PointsTestWorld loads the content root, then the
 * effects, then the player made from them, and each step needs the one before.
 */
#include "points_test_world.h"

#include <algorithm>
#include <utility>

#include "platform/content/content_loader.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/world.h"

// Registers the component under the same string that TypeName returns.
SIEGEBALL_COMPONENT(Core::Points::Testing::TestBall, "PointsTestBall")

namespace Core::Points::Testing {

void TestBall::SetPosition(platform::Vec3 position) {
    GetObject().SetPosition(position);
}

// Replaces the velocity with one of length `force` toward the point last given to LookAt. From (0,
// 0) toward (3, 4) with force 10, the length is 5 and the velocity becomes (6, 8, 0).
void TestBall::Launch(float force) {
    const platform::Vec2 from{Position().x, Position().y};
    platform::Vec2 dir = _lookAt - from;
    const float length = dir.Magnitude();
    // A target equal to the ball's position has no direction; skipping the division leaves a zero
    // velocity instead of NaN.
    if (length > 0.0f) dir = dir * (1.0f / length);
    SetVelocity({dir.x * force, dir.y * force, 0.0f});
}

TestBall& TestBall::Make(platform::World& world, platform::Vec3 position, float radius) {
    platform::SceneObject& object = world.CreateObject("TestBall");
    object.SetPosition(position);
    // The body is needed by the velocity and freeze methods, which dereference it unchecked.
    object.AddComponent<platform::RigidBody>();
    object.AddComponent<platform::SphereCollider>().SetRadius(radius);
    TestBall& ball = object.AddComponent<TestBall>();
    ball._radius = radius;
    ball.throwState = std::make_shared<Throw>();
    ball.throwState->balls.emplace_back(&ball);
    return ball;
}

Core::BallSystem::IBall& TestBall::Dublicate() {
    TestBall& copy = Make(GetWorld(), Position(), _radius);
    // Drops the fresh Throw that Make created and joins the original's, so hits by either ball
    // land in one record.
    copy.throwState = throwState;
    throwState->balls.emplace_back(&copy);
    copy.SetVelocity(Velocity());
    return copy;
}

void TestBall::OnBallEnteredRespawnZone(Core::LevelEnviroment::BallZones::BallRespawnZone&) {
    ++throwState->respawns;
    // Subscribers are told while the ball still exists, so destruction comes last.
    _entered.Raise(*this);
    DestroySelf();
}

void TestBall::OnBallHittedPoint(Core::Points::PointObject& point) {
    if (throwState->collecting) throwState->record.emplace_back(&point);
}

void TestBall::DestroySelf() {
    GetWorld().Destroy(GetObject());
}

// Counts balls of this throw that still exist and are not already marked for destruction. Entries
// stay in the list after a ball is gone, hence the check on each reference.
int TestBall::BallsInFlight() const {
    return static_cast<int>(
        std::count_if(throwState->balls.begin(), throwState->balls.end(),
                      [](const auto& ball) { return ball && !ball->GetObject().IsDestroyPending(); }));
}

bool TestBall::TakeCopyCapWarning() {
    // True on the first call for a throw and false afterwards, copies included, because the flag
    // is shared.
    return !std::exchange(throwState->capWarned, true);
}

PointsTestWorld::PointsTestWorld() {
    Load();
}

PointsTestWorld::PointsTestWorld(std::uint64_t seed) : app(seed) {
    Load();
}

void PointsTestWorld::Load() {
    // Set before any loading, so that exceptions reach the test.
    World().SetRethrowExceptions(true);
    auto& loader = World().Service<platform::ContentLoader>();
    loader.SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
    installer = *loader.LoadData<Core::FX::FXInstaller>(platform::AssetRef{"data/fx_installer.json"});
    installer.LoadAllFXEffects(World());
    fxPlayer = std::make_unique<Core::FX::FXPlayer>(installer.CreateFXPlayer());
}

platform::SceneObject& PointsTestWorld::Instantiate(const std::string& path) {
    return World().Service<platform::ContentLoader>().Instantiate(platform::AssetRef{path});
}

platform::SceneObject& PointsTestWorld::Instantiate(const std::string& path, platform::Vec3 position) {
    platform::SceneObject& object = Instantiate(path);
    object.SetPosition(position);
    return object;
}

void PointsTestWorld::RunFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient slightly under a whole number does not
    // lose one.
    const auto frames = static_cast<int>(seconds / platform::HeadlessApp::kFrameTime + 0.5);
    app.Step(frames);
}

}  // namespace Core::Points::Testing
