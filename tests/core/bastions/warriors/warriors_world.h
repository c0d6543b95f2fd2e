/*
 * Fixture for tests that run warriors in a simulated world. Its constructor points the loader at
 * the source assets, loads the effects and builds the effect player; a test then spawns templates,
 * builds walls, sets fields and moves time on in fixed steps, and reads the outcome from the
 * world.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/fx/fx_effect.h"
#include "core/fx/fx_installer.h"
#include "core/fx/fx_player.h"
#include "platform/content/content_loader.h"
#include "platform/content/reflection.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"

namespace warriors_test {

/// A headless world on the shipped content: real physics, the game's effect templates and
/// registry, templates instantiated from assets/. Hook exceptions fail the test.
class WarriorsWorld : public testing::Test {
protected:
    WarriorsWorld() {
        world.SetRethrowExceptions(true);
        loader.SetContentRoot(SIEGEBALL_SOURCE_ASSETS);
        installer = *loader.LoadData<Core::FX::FXInstaller>({"data/fx_installer.json"});
        installer.LoadAllFXEffects(world);
        // Built here because the installer holds no data until the load above; the optional stays
        // empty until then.
        fx.emplace(installer.CreateFXPlayer());
    }

    platform::SceneObject& Spawn(const std::string& path, platform::Vec3 position = {}) {
        platform::SceneObject& object = loader.Instantiate({path});
        object.SetPosition(position);
        return object;
    }

    /// A static wall (no body) centred at `position`.
    platform::SceneObject& Wall(const std::string& name, platform::Vec3 position, platform::Vec3 size) {
        platform::SceneObject& o = world.CreateObject(name);
        o.SetPosition(position);
        o.AddComponent<platform::BoxCollider>().SetSize(size);
        return o;
    }

    /// Writes a registered field of a component, as authored content would.
    template <typename T, typename Component>
    static void SetField(Component& component, const char* type, const char* field, T value) {
        // T is taken from the argument and must be the field's exact type: the address is cast
        // without a check, so passing 2 for a float field would write the bits of an int.
        const platform::TypeInfo* info = platform::TypeRegistry::Instance().Find(type);
        ASSERT_NE(info, nullptr) << type;
        const platform::FieldInfo* f = info->FindField(field);
        ASSERT_NE(f, nullptr) << field;
        *static_cast<T*>(f->address(info->self(&component))) = value;
    }

    /// Effects of that id playing now.
    int PlayingEffects(const std::string& id) {
        int count = 0;
        for (auto* effect : world.FindObjectsOfType<Core::FX::FXEffect>()) {
            if (effect->ID() == id && effect->IsPlaying()) ++count;
        }
        return count;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Frame(world.Time().fixedDeltaTime);
    }
    // Adding 0.5 before the cut to int rounds to the nearest step. With a step of 0.02, 0.1
    // seconds becomes 5.5 and then 5 steps, even when the division falls just short of 5.
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / world.Time().fixedDeltaTime + 0.5f)); }
    double Now() const { return world.Time().time; }

    // Declared first because the references below are initialised from it, and therefore destroyed
    // last, after the installer and the effect player.
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    platform::PhysicsWorld& physics = world.Service<platform::PhysicsWorld>();
    platform::ContentLoader& loader = world.Service<platform::ContentLoader>();
    Core::FX::FXInstaller installer;
    std::optional<Core::FX::FXPlayer> fx;
};

}  // namespace warriors_test
