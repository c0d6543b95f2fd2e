/*
 * Implements the object tree: local transforms, activation, parenting, moves between scenes and
 * attaching components. World transforms are not stored but worked out through the chain of
 * parents on each call, and setters turn world values back into local ones. Activity in the
 * hierarchy is stored, so `SetActive` and `SetParent` refresh it down the subtree before they tell
 * the world. The world runs the component hooks and is told of registrations and scene moves.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace platform {

SceneObject::SceneObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// A pending ancestor counts too, so a child need not be marked itself.
bool SceneObject::IsDestroyPending() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (o->destroyPending_) return true;
    }
    return false;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    // The whole subtree gets its new flags before the world hears of the change. Under an inactive
    // parent the flag stays false, and the world is still called, with `wasActive` false.
    RefreshActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
    world_->ActivationChanged(*this, wasActive);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (SceneObject* child : children_) child->RefreshActiveInHierarchy(activeInHierarchy_);
}

// Counts changes to this object's own transform only. Children's counters stay as they are
// although their world transforms change, so a cached world transform has to be checked against
// the ancestors' counters as well.
void SceneObject::TouchTransform() {
    ++transformVersion_;
}

void SceneObject::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    TouchTransform();
}

void SceneObject::SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    TouchTransform();
}

void SceneObject::SetLocalScale(Vec3 s) {
    localScale_ = s;
    TouchTransform();
}

Vec3 SceneObject::Position() const {
    if (parent_ == nullptr) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

Quat SceneObject::Rotation() const {
    if (parent_ == nullptr) return localRotation_;
    return parent_->Rotation() * localRotation_;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate for an object
// rotated inside a non-uniformly scaled parent.
Vec3 SceneObject::LossyScale() const {
    if (parent_ == nullptr) return localScale_;
    return Vec3::Scale(parent_->LossyScale(), localScale_);
}

void SceneObject::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ == nullptr ? p : parent_->InverseTransformPoint(p));
}

void SceneObject::SetRotation(Quat q) {
    // Solves parent * local = q for the local rotation.
    SetLocalRotation(parent_ == nullptr ? q : parent_->Rotation().Inverse() * q);
}

void SceneObject::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

// Point by point through each level (scale, rotate, move), so that a parent's non-uniform
// scale also stretches children that are rotated inside it.
Vec3 SceneObject::TransformPoint(Vec3 local) const {
    const Vec3 inParent = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
    return parent_ == nullptr ? inParent : parent_->TransformPoint(inParent);
}

// Undoes `TransformPoint` in reverse: outermost parent first, then move, rotation and scale. With
// position 1, scale 2 and no rotation, local 3 maps to 7, and (7 - 1) / 2 gives 3 again. An axis
// scaled to zero has no inverse and yields 0.
Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
    const Vec3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
    auto divide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
            divide(unrotated.z, localScale_.z)};
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Either case would close a loop, and the walks up the parents would never end.
    if (parent != nullptr && (parent == this || parent->IsDescendantOf(*this))) return;
    // Its own last hooks have begun: it goes with the tree it is in.
    if (dying_ || dead_) return;
    if (parent != nullptr && parent->dead_) {
        // Nothing can hang from an object that is gone; what was meant to go with it goes too.
        world_->Destroy(*this);
        return;
    }
    // Read before relinking, since both are computed through the current parent.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const bool wasActive = activeInHierarchy_;
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        if (&parent_->GetScene() != scene_) MoveToScene(parent_->GetScene());
    }
    // Position and rotation are restored, scale is not: the local scale stays and the world scale
    // follows the new parent. Without `keepWorld` the local values stay and the object may jump.
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    TouchTransform();
    RefreshActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
    if (wasActive != activeInHierarchy_) world_->ActivationChanged(*this, wasActive);
}

// Moves ownership of this object and its subtree to `scene`. The objects live in a flat list per
// scene, so each child has to be moved in its own right.
void SceneObject::MoveToScene(Scene& scene) {
    auto& from = scene_->objects_;
    const auto it = std::find_if(from.begin(), from.end(), [this](const auto& o) { return o.get() == this; });
    if (it != from.end()) {
        std::unique_ptr<SceneObject> owned = std::move(*it);
        from.erase(it);
        // Objects stay in creation order, whichever scene they end up in.
        auto& to = scene.objects_;
        // With serials 2, 5 and 9 in the target, serial 7 goes in before 9.
        const auto at =
            std::upper_bound(to.begin(), to.end(), serial_,
                             [](unsigned long serial, const auto& o) { return serial < o->serial_; });
        to.insert(at, std::move(owned));
    }
    std::vector<Component*> components;
    for (const auto& c : components_) components.push_back(c.get());
    // Must run before `scene_` changes, as the registry looks the entries up under the old scene.
    world_->registry_.Moved(components, *scene_, scene);
    scene_ = &scene;
    for (SceneObject* child : children_) child->MoveToScene(scene);
}

SceneObject* SceneObject::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (SceneObject* child : children_) {
        if (child->name_ != head) continue;
        if (slash == std::string::npos) return child;
        // Siblings may share a name: when the rest of the path is not under this one, the search
        // goes on with the next. For "a/b", a first "a" without a "b" does not hide a second "a"
        // that has one.
        if (SceneObject* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
        if (o == &other) return true;
    }
    return false;
}

// Takes ownership; `component` must not be null. Registers it, then wakes and enables it at once
// if the object is active and not under construction.
Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    // Refers to the component itself, not its slot in `components_`, so it stays good if a hook
    // attaches more components and the vector grows.
    Component& ref = *component;
    ref.object_ = this;
    components_.push_back(std::move(component));
    world_->RegisterComponent(ref);
    // A component added to an object that is going never wakes, so it has nothing to undo.
    if (constructing_ || !activeInHierarchy_ || IsDestroyPending()) return ref;
    ref.awake_ = true;
    world_->Invoke(ref, "Awake", [&] { ref.Awake(); });
    // `Awake` may have destroyed the component or deactivated the object; it then stays awake but
    // not enabled.
    if (ref.destroyed_ || !activeInHierarchy_) return ref;
    ref.enabled_ = true;
    world_->Invoke(ref, "OnEnable", [&] { ref.OnEnable(); });
    return ref;
}

}  // namespace platform
