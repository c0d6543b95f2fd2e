#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ball_system/i_ball.h"
#include "core/fx/fx_installer.h"
#include "core/fx/fx_player.h"
#include "core/points/point_object.h"
#include "platform/base/ref.h"
#include "platform/content/reflection.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace Core::Points::Testing {

/// A plain dynamic sphere that collects like a thrown ball: the points it and its copies hit go
/// into one shared record while it collects; a respawn zone ends it with its copies.
class TestBall : public platform::Component, public Core::BallSystem::IBall {
public:
    struct Throw {
        std::vector<platform::Ref<Core::Points::PointObject>> record;
        std::vector<platform::Ref<TestBall>> balls;
        bool collecting = true;
        bool capWarned = false;
        int respawns = 0;
    };

    static void Reflect(platform::TypeBuilder<TestBall>&) {}
    std::string TypeName() const override { return "PointsTestBall"; }

    platform::Event<IBall&>& EnteredRespawnZone() override { return _entered; }
    platform::Vec3 Position() const override { return GetObject().Position(); }
    void SetPosition(platform::Vec3 position) override;
    platform::Vec3 Velocity() const override { return Body().Velocity(); }
    void SetVelocity(platform::Vec3 velocity) override { Body().SetVelocity(velocity); }
    void ToggleFreeze(bool isFrozen) override { Body().SetIsKinematic(isFrozen); }
    void LookAt(platform::Vec2 position) override { _lookAt = position; }
    void Launch(float force) override;
    IBall& Dublicate() override;
    void OnBallEnteredRespawnZone(Core::LevelEnviroment::BallZones::BallRespawnZone&) override;
    void OnBallHittedPoint(Core::Points::PointObject& point) override;
    void OnAttackStart(std::shared_ptr<Core::Teams::TeamBallThrowResult>) override {}
    std::shared_ptr<Core::Teams::TeamBallThrowResult> OnAttackEnd() override { return nullptr; }
    void DestroySelf() override;
    int BallsInFlight() const override;
    bool TakeCopyCapWarning() override;
    Core::CameraSystem::CameraAnchor* CameraAnchor() const override { return nullptr; }

    /// Makes a ball at `position`, the first of a new throw.
    static TestBall& Make(platform::World& world, platform::Vec3 position, float radius = 0.5f);

    std::shared_ptr<Throw> throwState;

private:
    platform::RigidBody& Body() const { return *GetComponent<platform::RigidBody>(); }

    platform::Event<IBall&> _entered;
    platform::Vec2 _lookAt;
    float _radius = 0.5f;
};

/// A headless world with the shipped content and the shipped effects registry.
class PointsTestWorld {
public:
    PointsTestWorld();
    explicit PointsTestWorld(std::uint64_t seed);

    platform::World& World() { return app.GetWorld(); }
    const Core::FX::FXPlayer& FX() const { return *fxPlayer; }
    /// Builds a shipped template at its own placement, or at `position`.
    platform::SceneObject& Instantiate(const std::string& path);
    platform::SceneObject& Instantiate(const std::string& path, platform::Vec3 position);
    /// Runs frames for `seconds` of game time.
    void RunFor(double seconds);

    platform::HeadlessApp app;

private:
    void Load();

    Core::FX::FXInstaller installer;
    std::unique_ptr<Core::FX::FXPlayer> fxPlayer;
};

}  // namespace Core::Points::Testing
