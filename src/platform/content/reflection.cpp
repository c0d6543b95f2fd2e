#include "platform/content/reflection.h"

#include <map>
#include <typeindex>

#include "platform/scene/component.h"

namespace platform {
namespace {

std::map<std::type_index, std::string>& RecordNames() {
    static std::map<std::type_index, std::string> names;
    return names;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    for (const auto& t : types_) {
        if (t->name == name) return t.get();
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::TypeOf(const Component& component) const {
    for (const auto& t : types_) {
        if (t->isComponent && t->isInstance(component)) return t.get();
    }
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& t : types_) all.push_back(t.get());
    return all;
}

TypeInfo& TypeRegistry::Add(std::string name) {
    types_.push_back(std::make_unique<TypeInfo>());
    types_.back()->name = std::move(name);
    return *types_.back();
}

namespace reflection_detail {

void MapRecordName(const std::type_info& type, const std::string& name) { RecordNames()[type] = name; }

std::string RecordTypeName(const std::type_info& type) {
    auto it = RecordNames().find(type);
    return it != RecordNames().end() ? it->second : std::string(type.name());
}

}  // namespace reflection_detail
}  // namespace platform
