#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/ref.h"
#include "platform/content/asset_ref.h"
#include "platform/math/color.h"
#include "platform/math/quat.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

// How a type describes itself to the content pipeline:
//
//   class RigidBody : public Component {
//   public:
//       static void Reflect(platform::TypeBuilder<RigidBody>& type);
//   private:
//       float mass_ = 1.0f;
//   };
//
//   // rigid_body.cpp
//   SIEGEBALL_COMPONENT(platform::RigidBody, "RigidBody")
//   void RigidBody::Reflect(TypeBuilder<RigidBody>& type) { type.Field("mass", &RigidBody::mass_); }
//
// Plain records (nested structs, data assets) use SIEGEBALL_RECORD the same way; enums are
// named with SIEGEBALL_ENUM(Type, {{"Name", Type::Name}, ...}).

namespace platform {

class Component;
class ContentCheck;
class SceneObject;
struct ContentValue;
struct TypeInfo;

/// What kind of value a field holds.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Quat,  // authored as Euler degrees
    Color,
    Enum,
    List,
    Record,
    ObjectRef,     // Ref<SceneObject>
    ComponentRef,  // Ref<T> to a component class or an interface
    AssetRef,
};

/// Describes the type of a field (and of list elements), with the operations a loader needs.
/// Bool, String, Vec2, Vec3, Quat, Color and AssetRef fields are exactly those C++ types; the
/// other kinds go through the functions below.
struct TypeDesc {
    FieldKind kind = FieldKind::Int;
    /// What the kind is called ("float", "rotation"); for records, enums and component
    /// references the C++ type name.
    std::string label;
    /// Ints: the range of the C++ type (clamped to long long) and access to the value.
    long long intMin = 0;
    long long intMax = 0;
    std::function<long long(const void*)> readInt;
    std::function<void(void*, long long)> writeInt;
    /// Floats: the largest finite value of the C++ type and access to the value.
    double floatMax = 0.0;
    std::function<double(const void*)> readFloat;
    std::function<void(void*, double)> writeFloat;
    /// Enums: names and values (registered by SIEGEBALL_ENUM, possibly after this description
    /// was made, hence the pointer).
    const std::vector<std::pair<std::string, long long>>* enumValues = nullptr;
    std::function<long long(const void*)> readEnum;
    std::function<void(void*, long long)> writeEnum;
    /// Lists: element type and element access.
    const TypeDesc* element = nullptr;
    std::function<std::size_t(const void*)> listSize;
    std::function<void(void*, std::size_t)> listResize;
    std::function<void*(void*, std::size_t)> listAt;
    /// Records: the record's registered type (nullptr while it is not registered).
    std::function<const TypeInfo*()> record;
    /// References: point the field at a target (false when the target is of the wrong kind;
    /// two nulls clear it) and read back what it points at.
    std::function<bool(void*, SceneObject*, Component*)> setRef;
    std::function<Object*(const void*)> getRef;
    /// Assigns a value of this type from `source` to `target` (both of this type).
    std::function<void(void* target, const void* source)> copy;

    /// Component references: whether the field can point at that component.
    std::function<bool(const Component&)> accepts;

    /// Readable type name for messages ("float", "list of Vec3", "TeamData").
    std::string Name() const;
    /// Enums: the value registered under `name`, if any.
    const long long* FindEnumValue(std::string_view name) const;
    /// Enums: the registered name of `value`, or nullptr.
    const std::string* FindEnumName(long long value) const;
};

/// One reflected field of a type.
struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    /// Address of the field inside an object of the owning type (for a component, pass
    /// `TypeInfo::self(component)`, never the `Component*` itself).
    std::function<void*(void*)> address;
    /// What is wrong with an authored value that fits the type ("" when it is fine): content
    /// rules such as "not negative", checked wherever the value is read.
    std::function<std::string(const ContentValue&)> rule;
    /// A component or data asset that does not author this field is broken content.
    bool required = false;
};

/// A registered component or record type.
struct TypeInfo {
    std::string name;
    bool isComponent = false;
    std::vector<FieldInfo> fields;
    /// Components: a new instance with its construction defaults.
    std::function<std::unique_ptr<Component>()> createComponent;
    /// Records: construct, copy and destroy a value in place for loaders and tools.
    std::function<std::shared_ptr<void>()> createRecord;
    /// Whether a component instance is of this type.
    std::function<bool(const Component&)> isInstance;
    /// Components: the address field accessors take (the most derived object), from the base.
    std::function<void*(Component*)> self;
    /// Checks beyond the field types, run on a stand-in with the authored values (the address
    /// `self` gives) by `siegeball validate` and whenever a template or scene is built.
    std::vector<std::function<void(const void* object, const ContentCheck& check)>> checks;

    const FieldInfo* FindField(std::string_view fieldName) const;
};

/// The process-wide table of registered types.
class TypeRegistry {
public:
    static TypeRegistry& Instance();
    const TypeInfo* Find(std::string_view name) const;
    /// The registered type of a component, or nullptr.
    const TypeInfo* TypeOf(const Component& component) const;
    std::vector<const TypeInfo*> All() const;
    TypeInfo& Add(std::string name);

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

namespace reflection_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

/// Names of an enum, registered by SIEGEBALL_ENUM.
template <typename E>
struct EnumNames {
    static std::vector<std::pair<std::string, long long>>& Values() {
        static std::vector<std::pair<std::string, long long>> values;
        return values;
    }
};

std::string RecordTypeName(const std::type_info& type);

template <typename M>
const TypeDesc& Describe();

std::string DemangledName(const std::type_info& type);

template <typename M>
TypeDesc MakeDesc() {
    TypeDesc d;
    d.copy = [](void* target, const void* source) {
        *static_cast<M*>(target) = *static_cast<const M*>(source);
    };
    if constexpr (std::is_same_v<M, bool>) {
        d.kind = FieldKind::Bool, d.label = "bool";
    } else if constexpr (std::is_enum_v<M>) {
        d.kind = FieldKind::Enum, d.label = DemangledName(typeid(M));
        d.enumValues = &EnumNames<M>::Values();
        d.readEnum = [](const void* p) { return static_cast<long long>(*static_cast<const M*>(p)); };
        d.writeEnum = [](void* p, long long v) { *static_cast<M*>(p) = static_cast<M>(v); };
    } else if constexpr (std::is_integral_v<M>) {
        d.kind = FieldKind::Int, d.label = "int";
        d.intMin = static_cast<long long>(std::numeric_limits<M>::min());
        d.intMax = std::numeric_limits<M>::max() >
                           static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                       ? std::numeric_limits<long long>::max()
                       : static_cast<long long>(std::numeric_limits<M>::max());
        d.readInt = [](const void* p) { return static_cast<long long>(*static_cast<const M*>(p)); };
        d.writeInt = [](void* p, long long v) { *static_cast<M*>(p) = static_cast<M>(v); };
    } else if constexpr (std::is_floating_point_v<M>) {
        d.kind = FieldKind::Float, d.label = "float";
        d.floatMax = static_cast<double>(std::numeric_limits<M>::max());
        d.readFloat = [](const void* p) { return static_cast<double>(*static_cast<const M*>(p)); };
        d.writeFloat = [](void* p, double v) { *static_cast<M*>(p) = static_cast<M>(v); };
    } else if constexpr (std::is_same_v<M, std::string>) {
        d.kind = FieldKind::String, d.label = "string";
    } else if constexpr (std::is_same_v<M, Vec2>) {
        d.kind = FieldKind::Vec2, d.label = "Vec2";
    } else if constexpr (std::is_same_v<M, Vec3>) {
        d.kind = FieldKind::Vec3, d.label = "Vec3";
    } else if constexpr (std::is_same_v<M, Quat>) {
        d.kind = FieldKind::Quat, d.label = "rotation";
    } else if constexpr (std::is_same_v<M, Color>) {
        d.kind = FieldKind::Color, d.label = "Color";
    } else if constexpr (std::is_same_v<M, AssetRef>) {
        d.kind = FieldKind::AssetRef, d.label = "asset reference";
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        d.kind = FieldKind::List, d.label = "list";
        d.element = &Describe<E>();
        d.listSize = [](const void* p) { return static_cast<const M*>(p)->size(); };
        d.listResize = [](void* p, std::size_t n) { static_cast<M*>(p)->resize(n); };
        d.listAt = [](void* p, std::size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
    } else if constexpr (IsRef<M>::value) {
        using Target = typename IsRef<M>::Target;
        if constexpr (std::is_same_v<Target, SceneObject>) {
            d.kind = FieldKind::ObjectRef, d.label = "object";
            d.setRef = [](void* p, SceneObject* o, Component* c) {
                static_cast<M*>(p)->Reset(o);
                return o != nullptr || c == nullptr;
            };
        } else {
            d.kind = FieldKind::ComponentRef, d.label = DemangledName(typeid(Target));
            d.setRef = [](void* p, SceneObject*, Component* c) {
                Target* t = c != nullptr ? dynamic_cast<Target*>(c) : nullptr;
                static_cast<M*>(p)->Reset(t);
                return t != nullptr || c == nullptr;
            };
            d.accepts = [](const Component& c) { return dynamic_cast<const Target*>(&c) != nullptr; };
        }
        d.getRef = [](const void* p) -> Object* {
            auto* t = static_cast<const M*>(p)->Get();
            if (t == nullptr) return nullptr;
            if constexpr (std::is_base_of_v<Object, Target>) {
                return const_cast<std::remove_const_t<Target>*>(t);
            } else {
                return dynamic_cast<Object*>(const_cast<std::remove_const_t<Target>*>(t));
            }
        };
    } else {
        d.kind = FieldKind::Record;
        d.label = DemangledName(typeid(M));
        // Looked up when needed: the record may register after the type that holds it.
        d.record = [] { return TypeRegistry::Instance().Find(RecordTypeName(typeid(M))); };
    }
    return d;
}

template <typename M>
const TypeDesc& Describe() {
    static const TypeDesc desc = MakeDesc<M>();
    return desc;
}

void MapRecordName(const std::type_info& type, const std::string& name);

}  // namespace reflection_detail

/// Collects the fields of T when it registers.
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename M>
    TypeBuilder& Field(const char* name, M T::*member) {
        FieldInfo field;
        field.name = name;
        field.type = &reflection_detail::Describe<M>();
        field.address = [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    /// A content check beyond the field types (a value out of its range, a part missing on the
    /// object): `check(stand-in, context)` reports what is wrong through the context.
    TypeBuilder& Check(std::function<void(const T&, const ContentCheck&)> check) {
        info_.checks.push_back([check = std::move(check)](const void* object, const ContentCheck& context) {
            check(*static_cast<const T*>(object), context);
        });
        return *this;
    }

    /// A content rule for the field registered last (see `FieldInfo::rule`, field_rules.h).
    TypeBuilder& Rule(std::function<std::string(const ContentValue&)> rule) {
        info_.fields.back().rule = std::move(rule);
        return *this;
    }
    /// The field registered last must be authored.
    TypeBuilder& Required() {
        info_.fields.back().required = true;
        return *this;
    }

    /// Fields and checks of a base class, registered by that base's own `Reflect`.
    template <typename Base>
    TypeBuilder& Inherit() {
        TypeInfo baseInfo;
        TypeBuilder<Base> base(baseInfo);
        Base::Reflect(base);
        for (FieldInfo& f : baseInfo.fields) {
            auto baseAddress = f.address;
            f.address = [baseAddress](void* object) -> void* {
                return baseAddress(static_cast<Base*>(static_cast<T*>(object)));
            };
            info_.fields.push_back(std::move(f));
        }
        for (auto& check : baseInfo.checks) {
            info_.checks.push_back(
                [baseCheck = std::move(check)](const void* object, const ContentCheck& context) {
                    baseCheck(static_cast<const Base*>(static_cast<const T*>(object)), context);
                });
        }
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace reflection_detail {

template <typename T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        TypeInfo& info = TypeRegistry::Instance().Add(name);
        info.isComponent = true;
        info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        // Generic, so that the dynamic typeid waits for Component to be complete.
        info.isInstance = [](const auto& c) { return typeid(c) == typeid(T); };
        info.self = [](Component* c) -> void* { return static_cast<T*>(c); };
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
    }
};

template <typename T>
struct RecordRegistrar {
    explicit RecordRegistrar(const char* name) {
        TypeInfo& info = TypeRegistry::Instance().Add(name);
        MapRecordName(typeid(T), name);
        info.createRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
    }
};

template <typename E>
struct EnumRegistrar {
    explicit EnumRegistrar(std::initializer_list<std::pair<const char*, E>> values) {
        for (const auto& [name, value] : values)
            EnumNames<E>::Values().emplace_back(name, static_cast<long long>(value));
    }
};

}  // namespace reflection_detail
}  // namespace platform

#define SIEGEBALL_REFLECTION_CONCAT2(a, b) a##b
#define SIEGEBALL_REFLECTION_CONCAT(a, b) SIEGEBALL_REFLECTION_CONCAT2(a, b)

/// Registers a component type under its content name; use once, in the type's source file.
#define SIEGEBALL_COMPONENT(Type, Name)                                                               \
    static const ::platform::reflection_detail::ComponentRegistrar<Type> SIEGEBALL_REFLECTION_CONCAT( \
        siegeballComponentRegistrar_, __LINE__){Name};

/// Registers a plain record (nested struct or data asset) under its content name.
#define SIEGEBALL_RECORD(Type, Name)                                                               \
    static const ::platform::reflection_detail::RecordRegistrar<Type> SIEGEBALL_REFLECTION_CONCAT( \
        siegeballRecordRegistrar_, __LINE__){Name};

/// Names the values of an enum for content: SIEGEBALL_ENUM(Easing, {{"Linear", Easing::Linear}}).
#define SIEGEBALL_ENUM(Type, ...)                                                                \
    static const ::platform::reflection_detail::EnumRegistrar<Type> SIEGEBALL_REFLECTION_CONCAT( \
        siegeballEnumRegistrar_, __LINE__){__VA_ARGS__};
