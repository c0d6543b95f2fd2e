/*
 * Captures a live object tree or a data record as a document that holds only the fields differing
 * from a freshly created default. For a tree, TreeSaver lists the objects in preorder, collects
 * everything their components refer to, gives those targets ids, and only then builds the
 * document. That order matters: SaveObject reads ids from `referenced_`, which must be filled by
 * then.
 */
#include "platform/content/object_saver.h"

#include <map>

#include "platform/content/value_binder.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// Puts each parent before its children, the same order in which SaveObject later consumes the
// list.
void Preorder(const SceneObject& object, std::vector<const SceneObject*>& out) {
    out.push_back(&object);
    for (const SceneObject* child : object.Children()) Preorder(*child, out);
}

// The fields of `live` that differ from `initial`; records keep only their changed fields,
// since loading leaves the others at their defaults too.
std::vector<FieldValue> Changed(std::vector<FieldValue>&& live, const std::vector<FieldValue>& initial) {
    std::vector<FieldValue> changed;
    for (std::size_t i = 0; i < live.size(); ++i) {
        // Fields are paired by index, so both lists must come from the same type.
        if (live[i] == initial[i]) continue;
        if (live[i].value.kind == FieldKind::Record) {
            // The records are already known to differ, so at least one is kept: with two fields,
            // one changed from 10 to 12, only that one remains. Other kinds are kept whole.
            live[i].value.fields = Changed(std::move(live[i].value.fields), initial[i].value.fields);
        }
        changed.push_back(std::move(live[i]));
    }
    return changed;
}

std::vector<FieldValue> ChangedFields(const TypeInfo& type, const void* value, const void* defaults,
                                      const ValueBinder::IdOf& idOf) {
    return Changed(ValueBinder::CaptureFields(type, value, idOf),
                   ValueBinder::CaptureFields(type, defaults, {}));
}

DocumentVector Triple(Vec3 v) {
    return {ValueBinder::Readable(v.x), ValueBinder::Readable(v.y), ValueBinder::Readable(v.z)};
}

// Holds plain pointers into the tree, which must stay alive and unchanged until Save returns.
class TreeSaver {
public:
    explicit TreeSaver(const SceneObject& root) { Preorder(root, objects_); }

    Document Save() {
        // First pass: find which objects and components are referenced, to give them ids.
        for (const SceneObject* object : objects_) {
            for (const auto& component : object->Components()) {
                if (const TypeInfo* type = TypeRegistry::Instance().TypeOf(*component)) {
                    // The captured values are thrown away; the call is made for its callback,
                    // which enters each referenced target with an empty id. A target met twice
                    // keeps its one entry.
                    ValueBinder::CaptureFields(*type, type->self(component.get()), [&](const Object* target) {
                        referenced_.emplace(target, "");
                        return std::string("?");
                    });
                }
            }
        }
        // Ids come from positions: the third component of the second object is "o1c2". Name
        // ignores whatever nothing refers to, and a target outside the tree keeps its empty id.
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            Name(objects_[i], "o" + std::to_string(i));
            const auto& components = objects_[i]->Components();
            for (std::size_t k = 0; k < components.size(); ++k) {
                Name(components[k].get(), "o" + std::to_string(i) + "c" + std::to_string(k));
            }
        }
        Document doc;
        doc.kind = DocumentKind::Template;
        std::size_t next = 0;
        doc.objects.push_back(SaveObject(next));
        return doc;
    }

private:
    void Name(const Object* object, std::string id) {
        auto found = referenced_.find(object);
        if (found != referenced_.end()) found->second = std::move(id);
    }

    std::string IdOf(const Object* target) const {
        auto found = referenced_.find(target);
        return found != referenced_.end() ? found->second : std::string();
    }

    // `next` is shared by the whole recursion and steps through `objects_` in preorder: the root
    // takes 0, its first child 1, that child's own child 2, and the root's second child 3.
    DocumentObject SaveObject(std::size_t& next) {
        const SceneObject& object = *objects_[next++];
        DocumentObject saved;
        saved.id = IdOf(&object);
        saved.name = object.Name();
        // Active state and transform are set only when they differ from active, zero, identity and
        // one.
        if (!object.IsActiveSelf()) saved.active = false;
        if (!(object.LocalPosition() == Vec3::Zero())) saved.position = Triple(object.LocalPosition());
        if (!(object.LocalRotation() == Quat::Identity()))
            saved.rotation = Triple(object.LocalRotation().EulerAngles());
        if (!(object.LocalScale() == Vec3::One())) saved.scale = Triple(object.LocalScale());
        for (const auto& component : object.Components()) {
            const TypeInfo* type = TypeRegistry::Instance().TypeOf(*component);
            // A component whose type is not registered is left out, though it still counts in the
            // numbering of ids.
            if (type == nullptr) continue;
            DocumentComponent c;
            c.type = type;
            c.id = IdOf(component.get());
            // A new instance supplies the defaults to compare with, so whatever the constructor
            // sets is not saved unless it was changed.
            std::unique_ptr<Component> defaults = type->createComponent();
            c.fields = ChangedFields(*type, type->self(component.get()), type->self(defaults.get()),
                                     [this](const Object* target) { return IdOf(target); });
            saved.components.push_back(std::move(c));
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) saved.children.push_back(SaveObject(next));
        return saved;
    }

    std::vector<const SceneObject*> objects_;
    std::map<const Object*, std::string> referenced_;
};

}  // namespace

Document ObjectSaver::SaveTemplate(const SceneObject& root) {
    return TreeSaver(root).Save();
}

Document ObjectSaver::SaveData(const TypeInfo& type, const void* record) {
    Document doc;
    doc.kind = DocumentKind::Data;
    doc.record = &type;
    std::shared_ptr<void> defaults = type.createRecord();
    doc.fields = ChangedFields(type, record, defaults.get(), {});
    return doc;
}

}  // namespace platform
