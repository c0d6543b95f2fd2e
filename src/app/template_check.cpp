/*
 * Builds a template in a headless world of its own and checks what only the finished objects can
 * show. A template is parsed and loaded, classified by the component types it holds, and
 * instantiated only if it is a bastion or a throw field. The built objects are then paired with
 * the JSON pointers they were authored at, and the list goes to the slot check or the field check.
 * A file that does not parse or load gives no faults here.
 */
#include "app/template_check.h"

#include <cmath>
#include <functional>
#include <memory>

#include "core/bastions/bastion.h"
#include "core/bastions/bastion_block.h"
#include "core/bastions/bastion_unit_spawnpoint.h"
#include "core/level_environment/ball_zones/ball_respawn_zone.h"
#include "core/level_environment/ball_zones/ball_zone.h"
#include "core/points/point_object.h"
#include "platform/content/content_loader.h"
#include "platform/content/document.h"
#include "platform/content/parsed_file.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/world.h"
#include "platform/time/headless_app.h"

namespace app {

namespace {

/// How far inside a block a slot must be to count: warriors stand on the blocks' tops.
constexpr float kInside = 0.05f;

/// One object of a built template with the JSON pointer it was authored at (the instance's
/// pointer for what comes from another file).
struct Node {
    const platform::ObjectTemplate* tree;
    platform::SceneObject* object;
    std::string pointer;
};

/// The built objects in template order, walking the template, its copy and the document side
/// by side.
void Collect(const platform::ObjectTemplate& tree, platform::SceneObject& object,
             const platform::DocumentObject* authored, const std::string& pointer, std::vector<Node>& nodes) {
    // Parents come before their children, so the first node is the root.
    nodes.push_back({&tree, &object, pointer});
    for (std::size_t i = 0; i < tree.children.size(); ++i) {
        platform::SceneObject* child = object.Child(i);
        if (child == nullptr) return;
        // A child gets a pointer of its own only while the document itself lists it, as in
        // `/root/children/1/children/0`. Below an instance `authored` becomes null, so everything
        // under an instance at `/root/children/2` keeps that pointer, the nearest place in this
        // file that an author can edit.
        const bool own = authored != nullptr && !authored->IsInstance() && i < authored->children.size();
        Collect(tree.children[i], *child, own ? &authored->children[i] : nullptr,
                own ? pointer + "/children/" + std::to_string(i) : pointer, nodes);
    }
}

template <typename T>
int Count(const std::vector<Node>& nodes) {
    int count = 0;
    // Adds 1 per object that has the component, however many of that type it carries.
    for (const Node& node : nodes) count += node.object->GetComponent<T>() != nullptr;
    return count;
}

/// Whether the world point lies inside the block's box by more than `kInside`.
bool Inside(const platform::SceneObject& block, const platform::BoxCollider& box, platform::Vec3 point) {
    // Measured in the block's own space, so a turned block can be tested as a box along its axes.
    // With a size of 1 the half is 0.5 and the limit 0.45: a slot on the top face, at 0.5, is
    // outside, and one at 0.4 on each axis is inside.
    const platform::Vec3 local = block.InverseTransformPoint(point) - box.Center();
    const platform::Vec3 half = box.Size() * 0.5f;
    return std::fabs(local.x) < half.x - kInside && std::fabs(local.y) < half.y - kInside &&
           std::fabs(local.z) < half.z - kInside;
}

// Tries each slot against each block that has a box collider, and stops at the first hit, so a
// slot sunk into two blocks gives one fault.
void CheckSlots(const std::vector<Node>& nodes,
                const std::function<void(const std::string&, std::string)>& fault) {
    for (const Node& slot : nodes) {
        if (slot.object->GetComponent<Core::Bastions::BastionUnitSpawnpoint>() == nullptr) continue;
        for (const Node& block : nodes) {
            const auto* box = block.object->GetComponent<platform::BoxCollider>();
            if (block.object->GetComponent<Core::Bastions::BastionBlock>() == nullptr || box == nullptr)
                continue;
            if (!Inside(*block.object, *box, slot.object->Position())) continue;
            fault(slot.pointer, "the warrior slot '" + slot.object->Name() + "' lies inside the block '" +
                                    block.object->Name() + "' (" + block.pointer +
                                    "): its warrior would stand in it");
            break;
        }
    }
}

// Both faults can be reported for one template. They point at the root because what is missing has
// no place in the document.
void CheckField(const std::vector<Node>& nodes,
                const std::function<void(const std::string&, std::string)>& fault) {
    if (Count<Core::Points::PointObject>(nodes) == 0)
        fault("/root", "the throw field has no points: a throw would collect nothing");
    if (Count<Core::LevelEnviroment::BallZones::BallRespawnZone>(nodes) == 0)
        fault("/root", "the throw field has no respawn zone: a thrown ball would never end its throw");
}

}  // namespace

platform::ContentFaults TemplateCheck::CheckAll(const std::filesystem::path& contentRoot,
                                                const std::vector<std::string>& files) {
    platform::ContentFaults faults;
    for (const std::string& file : files) {
        // `rfind` from position 0 matches at the very start only, so this is a prefix test.
        if (file.rfind("templates/", 0) != 0) continue;
        platform::ContentFaults found = Check(contentRoot, file);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    return faults;
}

platform::ContentFaults TemplateCheck::Check(const std::filesystem::path& contentRoot,
                                             const std::string& path) {
    platform::ContentFaults faults;
    platform::HeadlessApp app;
    platform::World& world = app.GetWorld();
    auto& content = world.Service<platform::ContentLoader>();
    content.SetContentRoot(contentRoot);
    const auto parsed = content.Library().Parse(path);
    // Documents of other kinds are not an error here; they just have nothing to check.
    if (!parsed->Ok() || parsed->document->kind != platform::DocumentKind::Template) return faults;
    std::shared_ptr<const platform::ObjectTemplate> tree;
    try {
        tree = content.LoadTemplate({path});
    } catch (const std::exception&) {
        return faults;  // reported by the file checks
    }
    // Only what a level is made of is built: the rest may need the game around it.
    bool bastion = false, field = false;
    int points = 0;
    // Creates each component on its own, attached to no object, just to ask its type; this tells
    // what the template is before anything is built. It is a `std::function` because it calls
    // itself for the children.
    std::function<void(const platform::ObjectTemplate&, bool)> classify =
        [&](const platform::ObjectTemplate& t, bool belowRoot) {
            for (const platform::ComponentTemplate& c : t.components) {
                const std::unique_ptr<platform::Component> standIn = c.create ? c.create() : nullptr;
                const platform::Component* made = standIn.get();
                // A bastion counts only at the root, so a template that merely contains one
                // further down is not taken for a bastion.
                bastion =
                    bastion || (!belowRoot && dynamic_cast<const Core::Bastions::Bastion*>(made) != nullptr);
                points += dynamic_cast<const Core::Points::PointObject*>(made) != nullptr;
                // A ball zone counts only below the root, the opposite of the bastion's rule.
                field = field ||
                        (belowRoot &&
                         dynamic_cast<const Core::LevelEnviroment::BallZones::BallZone*>(made) != nullptr);
            }
            for (const platform::ObjectTemplate& child : t.children) classify(child, true);
        };
    classify(*tree, false);
    // A point's own template holds one point, a zone's one zone at its root: not fields.
    field = field || points >= 2;
    if (!bastion && !field) return faults;
    // The slot check needs world positions, and those exist only once the template is built.
    platform::SceneObject& root = world.Instantiate(*tree);
    std::vector<Node> nodes;
    // The document's first object is the authored root, matching the root of the built tree.
    Collect(*tree, root, &parsed->document->objects.front(), "/root", nodes);
    const auto fault = [&](const std::string& pointer, std::string message) {
        faults.push_back({path, pointer, std::move(message)});
    };
    // A bastion takes precedence: a template that is also a field has only its slots checked.
    if (bastion) {
        CheckSlots(nodes, fault);
    } else {
        CheckField(nodes, fault);
    }
    return faults;
}

}  // namespace app
