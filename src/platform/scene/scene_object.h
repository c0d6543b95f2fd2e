#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/object.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"

namespace platform {

class Scene;
class World;

/// An object placed in a scene: a name, a transform, an active flag and components.
class SceneObject : public Object {
public:
    SceneObject(World& world, Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    World& GetWorld() const { return *world_; }
    Scene& GetScene() const { return *scene_; }

    // Activity.
    void SetActive(bool active);
    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    /// True from the call to `Destroy` on it or on a parent until the object is gone at the end
    /// of the frame.
    bool IsDestroyPending() const;

    // Transform: local values are relative to the parent; world values include every parent.
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat q);
    /// Product of the local scales up the hierarchy (exact only without rotations between
    /// non-uniformly scaled levels).
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat q);
    /// A point in this object's local space (scale, rotation, position of every level) in the world.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    /// Increases whenever this object's local transform is set.
    unsigned long TransformVersion() const { return transformVersion_; }

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    /// Re-parents; with `keepWorld` the object stays where it is in the world.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    const std::vector<SceneObject*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    /// Child by name, or by a path of names separated by '/'.
    SceneObject* Find(const std::string& path) const;
    bool IsDescendantOf(const SceneObject& other) const;

    // Components.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    /// Adds a component made elsewhere (the content loader makes them by type name).
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }
    /// First match on this object or below it, depth first; inactive objects included.
    template <typename T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (SceneObject* child : children_) {
            if (T* t = child->GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (SceneObject* child : children_) child->GetComponentsInChildren(out);
    }
    /// First match on this object or above it.
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Scene;

    Component& Attach(std::unique_ptr<Component> component);
    void TouchTransform();
    void RefreshActiveInHierarchy(bool parentActive);
    void MoveToScene(Scene& scene);

    World* world_;
    Scene* scene_;
    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    /// Destroy was called on it, or its destruction has begun.
    bool destroyPending_ = false;
    /// Its components' last hooks have begun: it can no longer leave its tree.
    bool dying_ = false;
    /// Set once its components had their last hooks; deleted with the next clean-up.
    bool dead_ = false;
    /// Creation order within the world; keeps a scene's list in creation order.
    unsigned long serial_ = 0;
    /// Set while a template is being built, so that hooks wait until every field is set.
    bool constructing_ = false;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    unsigned long transformVersion_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace platform
