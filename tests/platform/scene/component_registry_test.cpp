#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/time/headless_app.h"

namespace platform {
namespace {

struct Tagged {
    virtual ~Tagged() = default;
};

class Marker : public Component {};

// The interface second, so that its address differs from the component's.
class TaggedMarker : public Marker, public Tagged {};

/// What a search must find, by walking every object of every loaded scene as it always did.
template <typename T>
std::vector<T*> Walk(World& world) {
    std::vector<T*> found;
    for (Scene* scene : world.Scenes()) {
        for (const auto& object : scene->Objects()) {
            if (!object->IsActiveInHierarchy() || object->IsDestroyPending()) continue;
            for (T* t : object->GetComponents<T>()) found.push_back(t);
        }
    }
    return found;
}

// The world's lists of each kind, kept as the scene changes, answer every search as a walk of
// the whole world does, in the same order, whatever happened since the kind was first asked for.
TEST(ComponentRegistry, SearchesAnswerAsAWalkOfEveryObjectAfterEachChange) {
    HeadlessApp app;
    World& world = app.GetWorld();
    SceneObject& first = world.CreateObject("first");
    first.AddComponent<Marker>();
    Scene* level = nullptr;
    SceneObject* parent = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"asked before anything changed", [] {}},
        {"a newer object", [&] { world.CreateObject("second").AddComponent<TaggedMarker>(); }},
        {"a component added to the oldest object later", [&] { first.AddComponent<TaggedMarker>(); }},
        {"a level scene with objects",
         [&] {
             level = &world.CreateScene("Level");
             parent = &world.CreateObjectIn(*level, "parent");
             parent->AddComponent<Marker>();
             world.CreateObjectIn(*level, "child").SetParent(parent);
         }},
        {"a game object moved under a level object",
         [&] {
             SceneObject& mover = world.CreateObject("mover");
             mover.AddComponent<TaggedMarker>();
             mover.SetParent(parent);
         }},
        {"a parent deactivated", [&] { parent->SetActive(false); }},
        {"an object destroyed, not yet gone", [&] { world.Destroy(*world.GameScene().FindRoot("second")); }},
        {"a frame: it is gone, and new objects come",
         [&] {
             app.Step();
             for (int i = 0; i < 5; ++i)
                 world.CreateObject("new " + std::to_string(i)).AddComponent<TaggedMarker>();
         }},
        {"a copy whose build fails leaves nothing",
         [&] {
             ObjectTemplate broken;
             broken.name = "broken";
             broken.components.push_back(
                 {"Marker", [] { return std::make_unique<TaggedMarker>(); },
                  [](Component&, const InstanceMap&) { throw std::runtime_error("bad field"); }});
             EXPECT_THROW(world.Instantiate(broken), std::runtime_error);
         }},
        {"the parent active again", [&] { parent->SetActive(true); }},
        {"the level unloaded", [&] { world.UnloadScene(*level); }},
        {"a frame: the level is gone",
         [&] {
             app.Step();
             world.CreateObject("after").AddComponent<Marker>();
         }},
    };
    for (const auto& [step, change] : steps) {
        change();
        EXPECT_EQ(world.FindObjectsOfType<Marker>(), Walk<Marker>(world)) << step;
        EXPECT_EQ(world.FindObjectsOfType<Tagged>(), Walk<Tagged>(world)) << step;
        const std::vector<Marker*> walked = Walk<Marker>(world);
        EXPECT_EQ(world.FindObjectOfType<Marker>(), walked.empty() ? nullptr : walked.front()) << step;
    }
    // A kind first asked for now is listed from what is there.
    EXPECT_EQ(world.FindObjectsOfType<TaggedMarker>(), Walk<TaggedMarker>(world));
    EXPECT_EQ(world.FindObjectsOfType<TaggedMarker>().size(), 6u);
}

}  // namespace
}  // namespace platform
