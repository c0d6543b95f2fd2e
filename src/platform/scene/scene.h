#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/object.h"

namespace platform {

class SceneObject;
class World;

/// A set of objects loaded together: the persistent game scene or an additive level scene.
class Scene : public Object {
public:
    Scene(World& world, std::string name, int loadOrder);
    ~Scene() override;

    const std::string& Name() const { return name_; }
    World& GetWorld() const { return *world_; }
    int LoadOrder() const { return loadOrder_; }
    /// False once `World::UnloadScene` was called for it.
    bool IsLoaded() const { return loaded_; }
    /// Every object of the scene, roots and children, in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
    std::vector<SceneObject*> RootObjects() const;
    /// First root object with that name, or nullptr.
    SceneObject* FindRoot(const std::string& name) const;

private:
    friend class World;
    friend class SceneObject;

    World* world_;
    std::string name_;
    int loadOrder_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace platform
