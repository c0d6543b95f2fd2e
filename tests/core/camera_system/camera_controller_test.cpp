/*
 * Checks that each battle phase plays its own animator state and points the right virtual camera
 * at the right anchor. The fixture builds six views, registers each under a state name and hands
 * them to an installer, whose Create returns the controller ready for use. Tests then call the
 * phase methods and compare the current state and the followed objects with what they expect.
 * Create has to come before any phase call, and a controller that skipped it throws.
 */
#include "core/camera_system/camera_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/camera_system/camera_anchor.h"
#include "core/camera_system/camera_controller_installer.h"
#include "core/camera_system/i_camera_anchor.h"
#include "platform/base/error.h"
#include "platform/camera/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace {

using Core::CameraSystem::CameraAnchor;
using Core::CameraSystem::CameraController;
using Core::CameraSystem::CameraControllerInstaller;
using Core::CameraSystem::ICameraAnchor;
using platform::VirtualCamera;

/// Something with a camera anchor on a child, as balls, slingshots and bastions have.
class AnchoredThing : public platform::Component, public ICameraAnchor {
public:
    ::Core::CameraSystem::CameraAnchor* CameraAnchor() const override { return anchor; }
    ::Core::CameraSystem::CameraAnchor* anchor = nullptr;
};

/// The game's camera set-up in miniature: a render camera driven by an animator whose six
/// states each frame one virtual camera, and the controller initialised by its installer.
class CameraControllerTest : public testing::Test {
protected:
    CameraControllerTest() {
        world.SetRethrowExceptions(true);
        platform::SceneObject& eye = world.CreateObject("Main Camera");
        eye.AddComponent<platform::Camera>().SetMain(true);
        animator = &eye.AddComponent<platform::CameraStateAnimator>();
        controller = &world.CreateObject("Camera controller").AddComponent<CameraController>();
        installer._cameraController = controller;
        installer._cameraStateAnimator = animator;
        // The order of these names fixes the index of each view. Index 0 is the launcher view, 3
        // the shooting view and 5 the battle-done view, and both the installer assignments below
        // and the expected lists in the tests rely on it.
        for (const char* state :
             {"WatchLauncher", "BallWatch", "BastionWatch", "Shooting", "FightWatch", "BattleDone"}) {
            VirtualCamera& view =
                world.CreateObject(std::string("View ") + state).AddComponent<VirtualCamera>();
            animator->AddState(state, view);
            views.push_back(&view);
        }
        // Mirrors the order of the loop above. Swapping two indices would make a phase play one
        // view's state while retargeting another.
        installer._launcherWatchCamera = views[0];
        installer._ballWatchCamera = views[1];
        installer._bastionWatchCamera = views[2];
        installer._shootCamera = views[3];
        installer._fightWatchCamera = views[4];
        installer._battleDoneCamera = views[5];
    }

    AnchoredThing& Thing(const char* name) {
        platform::SceneObject& object = world.CreateObject(name);
        auto& thing = object.AddComponent<AnchoredThing>();
        // The anchor is a child object with its own name, so a view that follows it reports "Ball
        // anchor" and not "Ball". That lets the tests tell the anchor from the thing that carries
        // it.
        thing.anchor =
            &world.CreateObject(std::string(name) + " anchor", &object).AddComponent<CameraAnchor>();
        return thing;
    }

    /// Which views follow what, by the followed object's name ("-" for none).
    std::vector<std::string> Follows() const {
        std::vector<std::string> names;
        // Walks the views in creation order, so the names line up with the state list in the
        // constructor.
        for (const VirtualCamera* view : views)
            names.push_back(view->Follow() ? view->Follow()->Name() : "-");
        return names;
    }

    platform::HeadlessApp app;
    // Refers to the world owned by the app, so the app must be declared first.
    platform::World& world = app.GetWorld();
    platform::CameraStateAnimator* animator = nullptr;
    CameraController* controller = nullptr;
    CameraControllerInstaller installer;
    std::vector<VirtualCamera*> views;
};

TEST_F(CameraControllerTest, EachPhasePlaysItsStateAndRetargetsOnlyItsOwnView) {
    CameraController& cameras = installer.Create();
    // The installer sets up the controller it was given and returns that one, not a new one.
    ASSERT_EQ(&cameras, controller);
    AnchoredThing& slingshot = Thing("Slingshot");
    AnchoredThing& ball = Thing("Ball");
    AnchoredThing& bastion = Thing("Bastion");

    // The list holds the full expected picture after the call, not just what changed.
    struct Step {
        std::function<void()> call;
        std::string state;
        std::vector<std::string> follows;
    };
    // The steps share one controller, so their order matters and targets pile up. Shooting changes
    // the state but leaves the three earlier targets alone and its own view with none. The attack
    // then gives the fifth view the bastion anchor, while the third keeps following it too.
    const std::vector<Step> steps{
        {[&] { cameras.OnLauncherActive(slingshot); },
         "WatchLauncher",
         {"Slingshot anchor", "-", "-", "-", "-", "-"}},
        {[&] { cameras.OnBallAppears(ball); },
         "BallWatch",
         {"Slingshot anchor", "Ball anchor", "-", "-", "-", "-"}},
        {[&] { cameras.OnBastionWatch(bastion); },
         "BastionWatch",
         {"Slingshot anchor", "Ball anchor", "Bastion anchor", "-", "-", "-"}},
        {[&] { cameras.OnShoot(); },
         "Shooting",
         {"Slingshot anchor", "Ball anchor", "Bastion anchor", "-", "-", "-"}},
        {[&] { cameras.OnAttackStart(bastion); },
         "FightWatch",
         {"Slingshot anchor", "Ball anchor", "Bastion anchor", "-", "Bastion anchor", "-"}},
        {[&] { cameras.OnBattleDone(); },
         "BattleDone",
         {"Slingshot anchor", "Ball anchor", "Bastion anchor", "-", "Bastion anchor", "-"}},
        // The same phase again re-plays its state and re-targets the same view.
        {[&] { cameras.OnLauncherActive(ball); },
         "WatchLauncher",
         {"Ball anchor", "Ball anchor", "Bastion anchor", "-", "Bastion anchor", "-"}},
    };
    for (const Step& step : steps) {
        step.call();
        EXPECT_EQ(animator->CurrentState(), step.state);
        EXPECT_EQ(Follows(), step.follows) << "after playing " << step.state;
    }
}

TEST_F(CameraControllerTest, AuthoredStateNamesReplaceTheDefaults) {
    const platform::TypeInfo* type = platform::TypeRegistry::Instance().Find("CameraController");
    // The next line uses this pointer to reach the field by name and write it as a string, so a
    // missing type has to end the test here.
    ASSERT_NE(type, nullptr);
    *static_cast<std::string*>(type->FindField("_shootingState")->address(type->self(controller))) = "Aim";
    // Known to the animator alone; the installer keeps the original shooting view. The test
    // therefore depends on the state name and not on which view is installed.
    VirtualCamera& aim = world.CreateObject("View Aim").AddComponent<VirtualCamera>();
    animator->AddState("Aim", aim);
    // The name is replaced before Create, so initialising must keep an authored value and not put
    // the default back.
    installer.Create().OnShoot();
    EXPECT_EQ(animator->CurrentState(), "Aim");
    // Changing one state name must leave the others at their defaults.
    EXPECT_EQ(controller->WatchLauncherState(), "WatchLauncher");
}

TEST_F(CameraControllerTest, MissingPiecesFailLoudlyInsteadOfDereferencingNothing) {
    // Works on a copy, so clearing one camera leaves the fixture's installer whole for the second
    // half of the test.
    CameraControllerInstaller incomplete = installer;
    incomplete._fightWatchCamera = nullptr;
    EXPECT_THROW(incomplete.Create(), platform::NullReferenceError);

    // Uses the same controller whose set-up has just failed, so a failed Create must not prevent a
    // later one from succeeding.
    CameraController& cameras = installer.Create();
    AnchoredThing& bare = Thing("Bare");
    // The thing itself exists and just its anchor is null, so the error has to come from looking
    // up the target.
    bare.anchor = nullptr;
    EXPECT_THROW(cameras.OnBallAppears(bare), platform::NullReferenceError);

    // Never passed through an installer, so it has no animator to play a state on.
    CameraController& uninitialised = world.CreateObject("Other").AddComponent<CameraController>();
    EXPECT_THROW(uninitialised.OnShoot(), platform::NullReferenceError);
}

}  // namespace
