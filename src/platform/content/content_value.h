#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/content/reflection.h"

namespace platform {

struct FieldValue;

/// A field value as a document holds it, already checked against the field's type.
struct ContentValue {
    FieldKind kind = FieldKind::Int;
    bool boolean = false;
    /// Int and Enum.
    long long integer = 0;
    /// Float (first), Vec2, Vec3, Quat (as authored: Euler degrees x, y, z) and Color (r, g, b, a).
    std::array<double, 4> numbers{};
    /// String, AssetRef path, or the id a reference names (empty: no target).
    std::string text;
    /// List elements.
    std::vector<ContentValue> items;
    /// Record: only the authored fields, in document order; the rest keep their defaults.
    std::vector<FieldValue> fields;
    /// References bound into a template: the target's node (preorder index in the tree) and
    /// component index on that node, -1 for the object itself. Not part of equality.
    int targetNode = -1;
    int targetComponent = -1;

    bool operator==(const ContentValue& other) const;
};

/// One authored field of a component or record.
struct FieldValue {
    const FieldInfo* field = nullptr;
    ContentValue value;

    bool operator==(const FieldValue& other) const;
};

inline bool ContentValue::operator==(const ContentValue& o) const {
    return kind == o.kind && boolean == o.boolean && integer == o.integer && numbers == o.numbers &&
           text == o.text && items == o.items && fields == o.fields;
}

inline bool FieldValue::operator==(const FieldValue& o) const {
    const bool sameField =
        field == o.field || (field != nullptr && o.field != nullptr && field->name == o.field->name);
    return sameField && value == o.value;
}

}  // namespace platform
