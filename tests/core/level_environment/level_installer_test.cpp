/*
 * Checks LevelInstaller when it is given services it cannot use, and when it is destroyed without
 * being initialized. The fixture places the installer and a launcher marker in a headless world
 * and links the two through reflection, so the tests differ just in what they do to a ready
 * installer.
 */
#include "core/level_environment/level_installer.h"

#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "platform/content/reflection.h"
#include "platform/scene/scene_object.h"
#include "platform/time/headless_app.h"

namespace {

using Core::LevelEnviroment::LevelInstaller;

/// Services of some other game: not the game's own dependencies.
struct ForeignDependencies : Core::LevelSwitch::IGameDependencies {};

class LevelInstallerTest : public testing::Test {
protected:
    LevelInstallerTest() {
        world.SetRethrowExceptions(true);
        marker = &world.CreateObject("Launcher");
        marker->SetPosition({2.5f, 2, 0});
        installer = &world.CreateObject("Level").AddComponent<LevelInstaller>();
        // The field is found by its registered name and written through a raw address, so the cast
        // must match the field's type exactly.
        const platform::TypeInfo* type = platform::TypeRegistry::Instance().Find("LevelInstaller");
        *static_cast<platform::Ref<platform::SceneObject>*>(
            type->FindField("_launcherSpawnpoint")->address(type->self(installer))) = marker;
    }

    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    platform::SceneObject* marker = nullptr;
    LevelInstaller* installer = nullptr;
    Core::LevelSwitch::LevelSwitchScene scene;
};

TEST_F(LevelInstallerTest, ServicesThatAreNotTheGamesBuildNoLevel) {
    ForeignDependencies foreign;
    // A foreign type and a null pointer end in the same error, and neither leaves a half-built
    // level behind.
    EXPECT_THROW(installer->Initialize(scene, &foreign), platform::NullReferenceError);
    EXPECT_THROW(installer->Initialize(scene, nullptr), platform::NullReferenceError);
    EXPECT_EQ(installer->Level(), nullptr);
}

TEST_F(LevelInstallerTest, AnInstallerThatNeverRanGoesQuietlyWithItsScene) {
    world.Destroy(installer->GetObject());
    app.Step(1);
    EXPECT_EQ(world.FindObjectOfType<LevelInstaller>(), nullptr);
}

}  // namespace
