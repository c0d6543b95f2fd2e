/*
 * Checks rules of a level that show only once its scene is built. CheckAll reads the level list
 * and joins the faults Check finds in each level. Check parses the document, which supplies the
 * JSON pointers for messages, then loads the scene headless and gathers its installers, zones and
 * points. From these it tests the single installer, both bastions with their slots, and the
 * respawn zone under the field.
 */
#include "app/level_check.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "app/level_list.h"
#include "core/bastions/bastion.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/level_environment/ball_zones/ball_respawn_zone.h"
#include "core/level_environment/level_installer.h"
#include "core/points/point_object.h"
#include "platform/content/content_library.h"
#include "platform/content/content_loader.h"
#include "platform/content/document.h"
#include "platform/content/parsed_file.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"

namespace app {

namespace {

/// The JSON pointer of the first component of `typeName` in the document, with the pointer
/// of the document's objects as the fallback.
std::string PointerOf(const std::vector<platform::DocumentObject>& objects, const std::string& typeName,
                      const std::string& base = "/objects") {
    // Searches depth first, an object's own components before its children. A match in the first
    // child of the second object gives "/objects/1/children/0/components/0". An empty result means
    // no match and lets the search go on with the next object.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::string at = base + "/" + std::to_string(i);
        for (std::size_t k = 0; k < objects[i].components.size(); ++k) {
            const platform::TypeInfo* type = objects[i].components[k].type;
            if (type != nullptr && type->name == typeName) return at + "/components/" + std::to_string(k);
        }
        const std::string inner = PointerOf(objects[i].children, typeName, at + "/children");
        if (!inner.empty()) return inner;
    }
    return {};
}

// Two opposite corners; min is at or below max on every axis.
struct Box {
    platform::Vec3 min;
    platform::Vec3 max;
};

/// World-space bounds of a zone's box trigger (rotation ignored: zones stand upright).
Box BoundsOf(const Core::LevelEnviroment::BallZones::BallRespawnZone& zone) {
    const platform::SceneObject& object = zone.GetObject();
    // A zone without a box collider counts as a unit cube around its position, before scaling.
    platform::Vec3 size = platform::Vec3::One();
    platform::Vec3 centre;
    if (const auto* box = object.GetComponent<platform::BoxCollider>()) {
        size = box->Size();
        centre = box->Center();
    }
    const platform::Vec3 scale = object.LossyScale();
    // The collider's centre is an offset in the object's own space, so it is scaled before it is
    // added. Its z part is left out; Check compares only x and y.
    const platform::Vec3 mid =
        object.Position() + platform::Vec3{centre.x * scale.x, centre.y * scale.y, 0.0f};
    // The absolute value keeps min below max under a negative scale: size 10 with scale -2 gives a
    // half width of 10.
    const platform::Vec3 half{std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2,
                              std::abs(size.z * scale.z) / 2};
    return {mid - half, mid + half};
}

// Counts slots of the stickman type only, skipping null entries; Check holds the result against
// the number of warriors a bastion starts with.
int StickmanSlots(const Core::Bastions::Bastion& bastion) {
    int slots = 0;
    for (const Core::Bastions::BastionUnitSpawnpoint* slot : bastion.GetAllSpawnpoints()) {
        if (slot != nullptr && slot->Type() == Core::Bastions::WarriorType::Stickman) ++slots;
    }
    return slots;
}

}  // namespace

platform::ContentFaults LevelCheck::CheckAll(const std::filesystem::path& contentRoot) {
    platform::ContentFaults faults;
    std::vector<std::string> levels;
    try {
        levels = LevelList::Read(contentRoot);
    } catch (const platform::Error&) {
        return faults;  // the game scene's own faults are reported by the file checks
    }
    // An empty list is a fault in itself, told against the game scene; the loop then has nothing
    // to do.
    if (levels.empty()) faults.push_back({LevelList::kGameScene, "", "the game has no levels"});
    for (const std::string& level : levels) {
        platform::ContentFaults found = Check(contentRoot, level);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    return faults;
}

platform::ContentFaults LevelCheck::Check(const std::filesystem::path& contentRoot,
                                          const std::string& levelPath) {
    platform::ContentFaults faults;
    // A fresh app for each level, so nothing of one level is present while the next is checked.
    // The scene pointers gathered below are for use within this call; the faults carry only text
    // out of it.
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    auto& content = world.Service<platform::ContentLoader>();
    content.SetContentRoot(contentRoot);
    const auto parsed = content.Library().Parse(levelPath);
    if (!parsed->Ok()) return faults;  // reported by the file checks
    // Refers into parsed, which therefore has to stay alive until the last pointer is looked up.
    const std::vector<platform::DocumentObject>& objects = parsed->document->objects;
    // Set by the load callback, which captures it by reference; the wait below happens within this
    // function, while the variable still exists.
    platform::Scene* scene = nullptr;
    content.LoadSceneAsync({levelPath}, 0,
                           [&scene](const platform::SceneLoadResult& load) { scene = load.scene.Get(); });
    // The scene's files are read on a worker; it is built in the first frame after they are in.
    app.RunUntil([&content] { return content.PendingLoads() == 0; }, 600);
    // Still null when the load failed or did not finish within the limit.
    if (scene == nullptr) return faults;

    auto fault = [&](const std::string& pointer, const std::string& message) {
        faults.push_back({levelPath, pointer, message});
    };
    std::vector<Core::LevelEnviroment::LevelInstaller*> installers;
    std::vector<Core::LevelEnviroment::BallZones::BallRespawnZone*> zones;
    std::vector<Core::Points::PointObject*> points;
    for (const auto& object : scene->Objects()) {
        for (auto* installer : object->GetComponents<Core::LevelEnviroment::LevelInstaller>())
            installers.push_back(installer);
        for (auto* zone : object->GetComponents<Core::LevelEnviroment::BallZones::BallRespawnZone>())
            zones.push_back(zone);
        for (auto* point : object->GetComponents<Core::Points::PointObject>()) points.push_back(point);
    }
    // The pointer comes from the document but the count from the built scene, so the pointer can
    // be empty even when installers were found.
    const std::string installerAt = PointerOf(objects, "LevelInstaller");
    if (installers.size() != 1) {
        fault(installerAt.empty() ? "/objects" : installerAt,
              "a level needs exactly one LevelInstaller, this one has " + std::to_string(installers.size()));
    }
    // With several installers the checks go on with the first, so one run reports as many faults
    // as it can.
    if (!installers.empty()) {
        const Core::LevelEnviroment::LevelInstaller& installer = *installers.front();
        const Core::Bastions::Bastion* player = installer.PlayerBastion().Get();
        const Core::Bastions::Bastion* enemy = installer.EnemyBastion().Get();
        if (player == nullptr)
            fault(installerAt + "/fields/_playerBastion", "the level has no player's bastion");
        if (enemy == nullptr)
            fault(installerAt + "/fields/_enemyBastion", "the level has no enemy's bastion");
        // The null test keeps two missing bastions from also being reported as the same one.
        if (player != nullptr && player == enemy)
            fault(installerAt + "/fields/_enemyBastion", "both sides are given the same bastion");
        const std::pair<const Core::Bastions::Bastion*, const char*> sides[] = {{player, "_playerBastion"},
                                                                                {enemy, "_enemyBastion"}};
        for (const auto& [bastion, field] : sides) {
            // A missing bastion has been reported above.
            if (bastion == nullptr) continue;
            const int slots = StickmanSlots(*bastion);
            // Spare slots are fine: 3 slots for 5 warriors is a fault, 5 slots for 3 is not.
            if (slots < bastion->InitialWarriorsCount()) {
                fault(installerAt + "/fields/" + field,
                      "the bastion starts with " + std::to_string(bastion->InitialWarriorsCount()) +
                          " warriors but has only " + std::to_string(slots) + " stickman slots");
            }
        }
    }
    // A respawn zone under the field: below every point and spanning them from side to side.
    float left = std::numeric_limits<float>::max(), right = -left, bottom = left;
    // The bounds start at opposite extremes, so the first point replaces all three. Points at (-2,
    // 4) and (3, 1) give left -2, right 3 and bottom 1.
    for (const Core::Points::PointObject* point : points) {
        const platform::Vec3 p = point->GetObject().Position();
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
    }
    // A single zone has to span the whole field; two that cover half each do not count.
    const bool caught = std::any_of(zones.begin(), zones.end(), [&](const auto* zone) {
        const Box box = BoundsOf(*zone);
        // For the field from -2 to 3 with bottom 1, a zone from -5 to 5 with its top at 0 passes,
        // and one that ends at x 2 does not. Without points the bounds still hold their starting
        // extremes, so any zone is accepted.
        return points.empty() ? true : box.max.y <= bottom && box.min.x <= left && box.max.x >= right;
    });
    // No zones and no fitting zone are told apart only by the message; both point at the object
    // list, as no single object is to blame.
    if (zones.empty() || !caught) {
        fault("/objects", zones.empty()
                              ? "the level has no respawn zone: a thrown ball would never end its throw"
                              : "no respawn zone lies under the whole field of points");
    }
    return faults;
}

}  // namespace app
