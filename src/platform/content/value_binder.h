#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/content/content_value.h"
#include "platform/content/reflection.h"

namespace platform {

class InstanceMap;
class Object;

/// Moves values between documents and live objects through the reflection: applying sets
/// fields from authored values, capturing reads them back.
class ValueBinder {
public:
    /// Sets the field at `address` (of type `type`) to `value`. References must be bound;
    /// they are looked up in `map`, the objects of the copy being built.
    static void Apply(const ContentValue& value, const TypeDesc& type, void* address, const InstanceMap* map);
    /// Sets each authored field of `object` (the address `FieldInfo::address` takes).
    static void ApplyFields(const std::vector<FieldValue>& fields, void* object, const InstanceMap* map);

    /// Names the target of a reference in the document being written ("" for none).
    using IdOf = std::function<std::string(const Object*)>;
    static ContentValue Capture(const TypeDesc& type, const void* address, const IdOf& idOf);
    /// Every field of `type` read from `object`.
    static std::vector<FieldValue> CaptureFields(const TypeInfo& type, const void* object, const IdOf& idOf);
    /// The double nearest the shortest text that reads back as `f` (0.1f is captured as 0.1),
    /// so that saved files say what an author would have written.
    static double Readable(float f);
};

}  // namespace platform
