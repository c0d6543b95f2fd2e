#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/content/json_node.h"

namespace platform {

/// A read-only view of one value of a `JsonTree`, valid while the tree is neither destroyed
/// nor moved.
class JsonValue {
public:
    JsonValue(const JsonStorage& storage, std::uint32_t index) : storage_(&storage), index_(index) {}

    JsonType Type() const { return Node().type; }
    bool IsNull() const { return Type() == JsonType::Null; }
    bool IsBoolean() const { return Type() == JsonType::Boolean; }
    bool IsString() const { return Type() == JsonType::String; }
    bool IsArray() const { return Type() == JsonType::Array; }
    bool IsObject() const { return Type() == JsonType::Object; }
    bool IsStructured() const { return IsArray() || IsObject(); }
    bool IsNumber() const { return IsInteger() || IsFloat(); }
    /// Whole numbers, negative or not.
    bool IsInteger() const { return Type() == JsonType::Integer || IsUnsigned(); }
    /// Whole numbers written without a minus sign.
    bool IsUnsigned() const { return Type() == JsonType::Unsigned; }
    bool IsFloat() const { return Type() == JsonType::Float; }

    /// Elements of an array or members of an object; 0 for anything else.
    std::size_t Size() const { return IsStructured() ? Node().size : 0; }
    /// Element `i` of an array or the value of member `i` of an object.
    JsonValue operator[](std::size_t i) const { return {*storage_, storage_->children[Node().offset + i]}; }
    /// The key of member `i` of an object.
    std::string_view Key(std::size_t i) const { return (*this)[i].OwnKey(); }
    /// The member named `key` of an object.
    std::optional<JsonValue> Find(std::string_view key) const;

    bool GetBool() const { return Node().boolean; }
    std::string_view GetString() const { return {storage_->strings.data() + Node().offset, Node().size}; }
    /// Any number, converted.
    double GetDouble() const;
    /// Any number, converted (whole numbers beyond the range wrap).
    long long GetInt() const;
    unsigned long long GetUnsigned() const { return Node().unsignedInteger; }

    /// A number or true/false written as the JSON library writes it.
    std::string Dump() const;
    /// "null", "boolean", "number", "string", "array" or "object".
    const char* TypeName() const;

    /// Same values, numbers compared by value and object members in order.
    bool operator==(const JsonValue& other) const;

private:
    const JsonNode& Node() const { return storage_->nodes[index_]; }
    std::string_view OwnKey() const {
        return {storage_->strings.data() + Node().keyOffset, Node().keyLength};
    }

    const JsonStorage* storage_;
    std::uint32_t index_;
};

}  // namespace platform
