#pragma once

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/content/content_loader.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_settings.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"

namespace testsupport {

/// The physics settings the game scene under `assets` authors (its "Physics" object), read
/// through the content loader as the game reads them. `scratch` is an empty folder to write
/// that object into as a template of its own.
inline platform::PhysicsWorldSettings ShippedPhysicsSettings(const std::filesystem::path& assets,
                                                             const std::filesystem::path& scratch) {
    std::ifstream in(assets / "scenes" / "game.json");
    const nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
    for (const auto& object : scene["objects"]) {
        if (object.value("name", "") != "Physics") continue;
        std::ofstream(scratch / "physics.json")
            << nlohmann::ordered_json{{"type", "template"}, {"root", object}};
    }
    platform::HeadlessApp run;
    platform::World& world = run.GetWorld();
    world.SetRethrowExceptions(true);
    auto& loader = world.Service<platform::ContentLoader>();
    loader.SetContentRoot(scratch);
    loader.Instantiate({"physics.json"});
    return world.Service<platform::PhysicsWorld>().Settings();
}

}  // namespace testsupport
