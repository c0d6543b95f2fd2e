/*
 * Looks up a component by node and index, giving nullptr when either is absent, and counts the
 * nodes of a template tree.
 */
#include "platform/scene/object_template.h"

#include "platform/scene/scene_object.h"

namespace platform {

Component* InstanceMap::ComponentAt(std::size_t node, std::size_t index) const {
    SceneObject* object = ObjectAt(node);
    if (object == nullptr || index >= object->Components().size()) return nullptr;
    return object->Components()[index].get();
}

std::size_t ObjectTemplate::NodeCount() const {
    // Starts with this node itself, so a root with two leaf children gives 3.
    std::size_t n = 1;
    for (const auto& child : children) n += child.NodeCount();
    return n;
}

}  // namespace platform
