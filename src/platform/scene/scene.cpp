/*
 * Finds the objects of a scene that have no parent by scanning its flat list, which holds children
 * too.
 */
#include "platform/scene/scene.h"

#include "platform/scene/scene_object.h"

namespace platform {

Scene::Scene(World& world, std::string name, int loadOrder)
    : world_(&world), name_(std::move(name)), loadOrder_(loadOrder) {}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::RootObjects() const {
    // A separate list of pointers, so World can run destroy hooks that alter objects_ while it
    // walks the result.
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_) {
        if (object->Parent() == nullptr) roots.push_back(object.get());
    }
    return roots;
}

SceneObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& object : objects_) {
        if (object->Parent() == nullptr && object->Name() == name) return object.get();
    }
    return nullptr;
}

}  // namespace platform
