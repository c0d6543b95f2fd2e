/*
 * Copies values between their authored form, `ContentValue`, and live C++ fields, steered by a
 * `TypeDesc`. `Apply` writes a value to an address and `Capture` reads one back; both switch on
 * the type's kind and recurse through lists and records, the latter by way of `ApplyFields` and
 * `CaptureFields`. References are the uneven part: applying needs target indices bound beforehand
 * and the `InstanceMap` of the copy, while capturing yields only the text that `idOf` returns.
 */
#include "platform/content/value_binder.h"

#include <charconv>
#include <limits>

#include "platform/base/error.h"
#include "platform/math/quat.h"
#include "platform/scene/object_template.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

float F(double v) {
    return static_cast<float>(v);
}

double Short(float f) {
    return ValueBinder::Readable(f);
}

// Empty text means a null reference and needs neither binding nor map, so it is handled first.
// Otherwise the target indices are looked up in `map`, which makes the pointer lead into the copy
// that the map describes.
void ApplyReference(const ContentValue& value, const TypeDesc& type, void* address, const InstanceMap* map) {
    if (value.text.empty()) {
        type.setRef(address, nullptr, nullptr);
        return;
    }
    if (value.targetNode < 0 || map == nullptr) {
        throw InvalidOperationError("Reference '" + value.text +
                                    "' was applied without being bound to a tree");
    }
    const auto node = static_cast<std::size_t>(value.targetNode);
    SceneObject* object = map->ObjectAt(node);
    Component* component = value.targetComponent >= 0
                               ? map->ComponentAt(node, static_cast<std::size_t>(value.targetComponent))
                               : nullptr;
    // `setRef` has one slot for an object and one for a component; the field's kind decides which
    // is filled, and a false result becomes the exception below.
    const bool ok = type.kind == FieldKind::ObjectRef ? type.setRef(address, object, nullptr)
                                                      : type.setRef(address, nullptr, component);
    if (!ok)
        throw InvalidOperationError("Reference '" + value.text + "' points at something of the wrong kind");
}

}  // namespace

// Widening 0.1f directly gives 0.10000000149011612. Going through the shortest text that
// identifies the float, "0.1", gives the double 0.1 instead.
double ValueBinder::Readable(float f) {
    if (f == 0.0f) return 0.0;  // no "-0.0" in saved files
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, f);
    // `from_chars` leaves its output untouched on failure, so the plainly widened value stays as
    // the fallback.
    double d = f;
    std::from_chars(text, written.ptr, d);
    return d;
}

// `address` must hold an object of exactly the type that `type` describes, since the casts are
// unchecked. `value.kind` is not consulted. `map` matters only for non-empty references, at
// whatever depth they are nested.
void ValueBinder::Apply(const ContentValue& value, const TypeDesc& type, void* address,
                        const InstanceMap* map) {
    const auto& n = value.numbers;
    switch (type.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(address) = value.boolean;
            return;
        case FieldKind::Int:
            type.writeInt(address, value.integer);
            return;
        case FieldKind::Float:
            type.writeFloat(address, n[0]);
            return;
        case FieldKind::String:
            *static_cast<std::string*>(address) = value.text;
            return;
        case FieldKind::Vec2:
            *static_cast<Vec2*>(address) = {F(n[0]), F(n[1])};
            return;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(address) = {F(n[0]), F(n[1]), F(n[2])};
            return;
        // Rotations are authored as three Euler angles, so the fourth number is ignored.
        case FieldKind::Quat:
            *static_cast<Quat*>(address) = Quat::Euler(F(n[0]), F(n[1]), F(n[2]));
            return;
        case FieldKind::Color:
            *static_cast<Color*>(address) = {F(n[0]), F(n[1]), F(n[2]), F(n[3])};
            return;
        case FieldKind::Enum:
            type.writeEnum(address, value.integer);
            return;
        case FieldKind::List:
            // Resizing comes before `listAt`, so each element exists before it is written. An
            // empty value empties the list.
            type.listResize(address, value.items.size());
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                Apply(value.items[i], *type.element, type.listAt(address, i), map);
            }
            return;
        case FieldKind::Record:
            ApplyFields(value.fields, address, map);
            return;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            ApplyReference(value, type, address, map);
            return;
        case FieldKind::AssetRef:
            static_cast<AssetRef*>(address)->path = value.text;
            return;
    }
}

// Fields absent from `fields` keep their current values, so a partial list acts as an override.
void ValueBinder::ApplyFields(const std::vector<FieldValue>& fields, void* object, const InstanceMap* map) {
    for (const FieldValue& f : fields) Apply(f.value, *f.field->type, f.field->address(object), map);
}

ContentValue ValueBinder::Capture(const TypeDesc& type, const void* address, const IdOf& idOf) {
    ContentValue v;
    v.kind = type.kind;
    auto& n = v.numbers;
    switch (type.kind) {
        case FieldKind::Bool:
            v.boolean = *static_cast<const bool*>(address);
            break;
        case FieldKind::Int:
            v.integer = type.readInt(address);
            break;
        case FieldKind::Float:
            n[0] = type.readFloat(address);
            // Only types whose range fits a float are shortened; for a wider one, the cast would
            // lose digits.
            if (type.floatMax <= std::numeric_limits<float>::max()) n[0] = Short(static_cast<float>(n[0]));
            break;
        case FieldKind::String:
            v.text = *static_cast<const std::string*>(address);
            break;
        case FieldKind::Vec2: {
            const Vec2 p = *static_cast<const Vec2*>(address);
            n = {Short(p.x), Short(p.y), 0.0, 0.0};
            break;
        }
        case FieldKind::Vec3: {
            const Vec3 p = *static_cast<const Vec3*>(address);
            n = {Short(p.x), Short(p.y), Short(p.z), 0.0};
            break;
        }
        case FieldKind::Quat: {
            // Several angle triples can describe one rotation, so these may differ from the
            // authored ones.
            const Vec3 e = static_cast<const Quat*>(address)->EulerAngles();
            n = {Short(e.x), Short(e.y), Short(e.z), 0.0};
            break;
        }
        case FieldKind::Color: {
            const Color c = *static_cast<const Color*>(address);
            n = {Short(c.r), Short(c.g), Short(c.b), Short(c.a)};
            break;
        }
        case FieldKind::Enum:
            v.integer = type.readEnum(address);
            break;
        case FieldKind::List: {
            // `listAt` is given a mutable pointer, but elements are only read here.
            void* list = const_cast<void*>(address);
            const std::size_t size = type.listSize(address);
            v.items.reserve(size);
            for (std::size_t i = 0; i < size; ++i)
                v.items.push_back(Capture(*type.element, type.listAt(list, i), idOf));
            break;
        }
        case FieldKind::Record:
            if (const TypeInfo* record = type.record ? type.record() : nullptr) {
                v.fields = CaptureFields(*record, address, idOf);
            }
            break;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            // A null target leaves the text empty, which `Apply` turns back into null. Without
            // `idOf`, a set reference is also captured as empty.
            if (const Object* target = type.getRef(address)) v.text = idOf ? idOf(target) : std::string();
            break;
        case FieldKind::AssetRef:
            v.text = static_cast<const AssetRef*>(address)->path;
            break;
    }
    return v;
}

// Captures every field in `type.fields` order, without comparing against defaults. The results
// point at the `FieldInfo` entries, so `type` must outlive them.
std::vector<FieldValue> ValueBinder::CaptureFields(const TypeInfo& type, const void* object,
                                                   const IdOf& idOf) {
    std::vector<FieldValue> fields;
    fields.reserve(type.fields.size());
    void* mutableObject = const_cast<void*>(object);
    for (const FieldInfo& f : type.fields)
        fields.push_back({&f, Capture(*f.type, f.address(mutableObject), idOf)});
    return fields;
}

}  // namespace platform
