/*
 * Holds the process-wide type table and the lookups made against it. Static registrar objects fill
 * the table, and a second map ties a record's C++ type to its content name, so that a record field
 * can reach its TypeInfo through RecordTypeName and then Find. Table lookups are linear scans that
 * return the first match or nullptr.
 */
#include "platform/content/reflection.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

#include "platform/scene/component.h"

namespace platform {
namespace {

// Built on first use, so registrars in other source files can run in whatever order static
// initialization takes.
std::map<std::type_index, std::string>& RecordNames() {
    static std::map<std::type_index, std::string> names;
    return names;
}

}  // namespace

std::string TypeDesc::Name() const {
    switch (kind) {
        case FieldKind::List:
            return "list of " + (element != nullptr ? element->Name() : std::string("?"));
        case FieldKind::Record: {
            // Until the record is registered, its C++ type name from the label is shown.
            const TypeInfo* info = record ? record() : nullptr;
            return info != nullptr ? info->name : label;
        }
        case FieldKind::Enum:
            return "enum " + label;
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::ComponentRef:
            return "reference to a " + label;
        default:
            return label;
    }
}

const long long* TypeDesc::FindEnumValue(std::string_view valueName) const {
    if (enumValues == nullptr) return nullptr;
    for (const auto& [n, v] : *enumValues) {
        if (n == valueName) return &v;
    }
    return nullptr;
}

const std::string* TypeDesc::FindEnumName(long long value) const {
    if (enumValues == nullptr) return nullptr;
    for (const auto& [n, v] : *enumValues) {
        // When two names share a value, the one registered first is returned.
        if (v == value) return &n;
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const auto& t : types_) {
        if (t->name == name) return t.get();
    }
    return nullptr;
}

// isInstance compares exact types, so a class derived from a registered component does not match
// its base's entry.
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
    // Each TypeInfo has its own allocation, so pointers to it stay valid when the vector grows.
    types_.push_back(std::make_unique<TypeInfo>());
    types_.back()->name = std::move(name);
    return *types_.back();
}

namespace reflection_detail {

void MapRecordName(const std::type_info& type, const std::string& name) {
    RecordNames()[type] = name;
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name != nullptr ? std::string(name.get()) : std::string(type.name());
}

// An unregistered record yields its mangled name.
std::string RecordTypeName(const std::type_info& type) {
    auto it = RecordNames().find(type);
    return it != RecordNames().end() ? it->second : std::string(type.name());
}

}  // namespace reflection_detail
}  // namespace platform
