/*
 * Lookups, number conversions, text forms and comparison for views into a tree. A view is just a
 * storage pointer and a node index, so these methods read the tree and never change it. Asking for
 * the wrong type is mostly answered with a neutral value instead of an error.
 */
#include "platform/content/json_value.h"

#include <nlohmann/json.hpp>

namespace platform {

// Scans the members in order and returns the first match. A missing key and a value that is not an
// object give the same empty result.
std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
    if (!IsObject()) return std::nullopt;
    for (std::size_t i = 0; i < Size(); ++i) {
        const JsonValue member = (*this)[i];
        if (member.OwnKey() == key) return member;
    }
    return std::nullopt;
}

double JsonValue::GetDouble() const {
    switch (Type()) {
        case JsonType::Integer:
            return static_cast<double>(Node().integer);
        case JsonType::Unsigned:
            // Whole numbers above 2^53 may be rounded, as a double has 53 significant bits.
            return static_cast<double>(Node().unsignedInteger);
        case JsonType::Float:
            return Node().number;
        default:
            return 0.0;
    }
}

long long JsonValue::GetInt() const {
    switch (Type()) {
        case JsonType::Integer:
            return Node().integer;
        case JsonType::Unsigned:
            // 18446744073709551615 comes out as -1.
            return static_cast<long long>(Node().unsignedInteger);
        case JsonType::Float:
            // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
            return static_cast<long long>(Node().number);
        default:
            return 0;
    }
}

std::string JsonValue::Dump() const {
    switch (Type()) {
        case JsonType::Boolean:
            return GetBool() ? "true" : "false";
        case JsonType::Integer:
            return nlohmann::json(Node().integer).dump();
        case JsonType::Unsigned:
            return nlohmann::json(Node().unsignedInteger).dump();
        case JsonType::Float:
            // Going through the library keeps its number format, so 1.0 is written as `1.0` and
            // not `1`.
            return nlohmann::json(Node().number).dump();
        default:
            // A string, array, object or null yields only its type name, never its content.
            return TypeName();
    }
}

const char* JsonValue::TypeName() const {
    switch (Type()) {
        case JsonType::Null:
            return "null";
        case JsonType::Boolean:
            return "boolean";
        case JsonType::Integer:
        case JsonType::Unsigned:
        case JsonType::Float:
            return "number";
        case JsonType::String:
            return "string";
        case JsonType::Array:
            return "array";
        case JsonType::Object:
            return "object";
    }
    return "null";
}

bool JsonValue::operator==(const JsonValue& other) const {
    if (IsNumber() && other.IsNumber()) {
        // Numbers of different types meet as doubles, which makes 1 equal to 1.0.
        if (Type() != other.Type()) return GetDouble() == other.GetDouble();
        if (IsFloat()) return Node().number == other.Node().number;
        return Node().integer == other.Node().integer;
    }
    if (Type() != other.Type()) return false;
    switch (Type()) {
        case JsonType::Null:
            return true;
        case JsonType::Boolean:
            return GetBool() == other.GetBool();
        case JsonType::String:
            return GetString() == other.GetString();
        case JsonType::Array:
        case JsonType::Object:
            // Equal sizes are settled first, so `other[i]` stays in range below.
            if (Size() != other.Size()) return false;
            for (std::size_t i = 0; i < Size(); ++i) {
                // Members are compared position by position: `{"a":1,"b":2}` differs from
                // `{"b":2,"a":1}`.
                if (IsObject() && Key(i) != other.Key(i)) return false;
                if (!((*this)[i] == other[i])) return false;
            }
            return true;
        default:
            return false;
    }
}

}  // namespace platform
