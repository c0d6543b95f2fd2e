#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace platform {

class Component;
class SceneObject;

/// The objects made by one `Instantiate`, by their template node (preorder index in the tree).
class InstanceMap {
public:
    SceneObject* ObjectAt(std::size_t node) const {
        return node < objects_.size() ? objects_[node] : nullptr;
    }
    Component* ComponentAt(std::size_t node, std::size_t index) const;
    std::size_t Size() const { return objects_.size(); }

private:
    friend class World;
    std::vector<SceneObject*> objects_;
};

/// How to make one component of a template: construct it with its defaults, then set its
/// fields (references inside the template are resolved through the instance map).
struct ComponentTemplate {
    std::string typeName;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, const InstanceMap&)> configure;
};

/// An in-memory tree of objects to instantiate; the content loader builds these from JSON.
struct ObjectTemplate {
    std::string name = "Object";
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    std::vector<ComponentTemplate> components;
    std::vector<ObjectTemplate> children;

    /// Number of objects in the tree, this one included.
    std::size_t NodeCount() const;
};

}  // namespace platform
