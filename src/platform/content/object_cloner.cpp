/*
 * Copies a tree of scene objects by first describing it as a template and then instantiating that
 * in the original's world. One walk numbers the objects and components, and a second builds the
 * template, whose callbacks copy component fields once the new instances exist. During that copy,
 * references to something inside the tree are turned to its counterpart in the copy, while
 * references to things outside keep their target. Both walks must visit objects and count
 * components alike, or references would land on the wrong counterpart.
 */
#include "platform/content/object_cloner.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/base/log.h"
#include "platform/content/reflection.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

/// Where each object and component of the original tree sits in the template.
struct NodeIndex {
    // The pair is the object's number in the tree, then the component's slot among the registered
    // components of that object.
    std::map<const Object*, std::pair<std::size_t, std::size_t>> components;
    std::map<const Object*, std::size_t> objects;
};

// Declared ahead because lists and records call back into it for their elements and fields.
void CopyValue(const TypeDesc& type, void* target, const void* source, const NodeIndex& index,
               const InstanceMap& map);

void CopyReference(const TypeDesc& type, void* target, const void* source, const NodeIndex& index,
                   const InstanceMap& map) {
    // The plain copy comes first, so a null reference or one leading out of the tree is already
    // right and the early return or a failed lookup leaves it as it is.
    type.copy(target, source);
    const Object* pointee = type.getRef(source);
    if (pointee == nullptr) return;
    if (auto it = index.objects.find(pointee); it != index.objects.end()) {
        type.setRef(target, map.ObjectAt(it->second), nullptr);
        return;
    }
    if (auto it = index.components.find(pointee); it != index.components.end()) {
        Component* component = map.ComponentAt(it->second.first, it->second.second);
        // A component reference is set with its owning object as well. If the map has no such
        // component, both are cleared, so the copy does not go on pointing at the original.
        type.setRef(target, component != nullptr ? &component->GetObject() : nullptr, component);
    }
}

void CopyList(const TypeDesc& type, void* target, const void* source, const NodeIndex& index,
              const InstanceMap& map) {
    const std::size_t n = type.listSize(source);
    type.listResize(target, n);
    // listAt needs a mutable pointer; the source is only read through it.
    void* mutableSource = const_cast<void*>(source);
    for (std::size_t i = 0; i < n; ++i) {
        // Elements go through `CopyValue` one at a time, so references in lists, and in lists of
        // records, are remapped too.
        CopyValue(*type.element, type.listAt(target, i), type.listAt(mutableSource, i), index, map);
    }
}

void CopyRecord(const TypeDesc& type, void* target, const void* source, const NodeIndex& index,
                const InstanceMap& map) {
    // Copies the whole record at once. The loop below then redoes only the fields that can hold
    // references, directly or nested, and the other kinds are already done.
    type.copy(target, source);
    const TypeInfo* record = type.record ? type.record() : nullptr;
    if (record == nullptr) return;
    // Records may hold references into the tree; walk their fields to remap those.
    for (const FieldInfo& field : record->fields) {
        const FieldKind kind = field.type->kind;
        if (kind != FieldKind::ObjectRef && kind != FieldKind::ComponentRef && kind != FieldKind::List &&
            kind != FieldKind::Record) {
            continue;
        }
        CopyValue(*field.type, field.address(target), field.address(const_cast<void*>(source)), index, map);
    }
}

void CopyValue(const TypeDesc& type, void* target, const void* source, const NodeIndex& index,
               const InstanceMap& map) {
    switch (type.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            CopyReference(type, target, source, index, map);
            return;
        case FieldKind::List:
            CopyList(type, target, source, index, map);
            return;
        case FieldKind::Record:
            CopyRecord(type, target, source, index, map);
            return;
        default:
            type.copy(target, source);
            return;
    }
}

// Numbers objects parent first, then each child's whole subtree: a root with children A and B,
// where A has one child, gives root 0, A 1, A's child 2 and B 3. `node` is shared by the whole
// recursion to keep the count running.
void IndexTree(const SceneObject& object, NodeIndex& index, std::size_t& node) {
    const std::size_t self = node++;
    index.objects[&object] = self;
    std::size_t slot = 0;
    for (const auto& component : object.Components()) {
        // Unregistered components take no slot, because `DescribeNode` leaves them out of the
        // template. Were they counted, the slots of later components would be off by one.
        if (TypeRegistry::Instance().TypeOf(*component) != nullptr)
            index.components[component.get()] = {self, slot++};
    }
    for (const SceneObject* child : object.Children()) IndexTree(*child, index, node);
}

ObjectTemplate DescribeNode(const SceneObject& object, const std::shared_ptr<NodeIndex>& index) {
    ObjectTemplate node;
    node.name = object.Name();
    node.active = object.IsActiveSelf();
    node.position = object.LocalPosition();
    node.rotation = object.LocalRotation();
    node.scale = object.LocalScale();
    for (const auto& component : object.Components()) {
        const TypeInfo* info = TypeRegistry::Instance().TypeOf(*component);
        if (info == nullptr) {
            Log::Warning("Cannot copy component " + component->TypeName() + " of '" + object.Name() +
                         "': its type is not registered");
            continue;
        }
        const Component* original = component.get();
        ComponentTemplate c;
        c.typeName = info->name;
        c.create = info->createComponent;
        // Runs during instantiation, after this function has returned, so it shares ownership of
        // the index. The original component is held by bare pointer and must still be alive then;
        // its fields are read at that moment, not when the template is made.
        c.configure = [info, original, index](Component& copy, const InstanceMap& map) {
            void* target = info->self(&copy);
            void* source = info->self(const_cast<Component*>(original));
            for (const FieldInfo& field : info->fields) {
                CopyValue(*field.type, field.address(target), field.address(source), *index, map);
            }
        };
        node.components.push_back(std::move(c));
    }
    for (const SceneObject* child : object.Children()) node.children.push_back(DescribeNode(*child, index));
    return node;
}

}  // namespace

ObjectTemplate ObjectCloner::Describe(const SceneObject& original) {
    // A single index covers the whole tree, because a field in one object may refer to any other,
    // including one that comes later in the walk.
    auto index = std::make_shared<NodeIndex>();
    std::size_t node = 0;
    IndexTree(original, *index, node);
    return DescribeNode(original, index);
}

SceneObject& ObjectCloner::Clone(const SceneObject& original, SceneObject* parent, Scene* scene) {
    // The template is used up within this call, while `original` is still there for the callbacks
    // to read.
    const ObjectTemplate tree = Describe(original);
    return original.GetWorld().Instantiate(tree, parent, scene);
}

}  // namespace platform
