#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/json_node.h"

namespace platform {

class JsonTree;

/// Builds a `JsonTree` value by value, in document order: scalars, containers opened and
/// closed, and inside objects a key before each value.
class JsonTreeBuilder {
public:
    JsonTreeBuilder();

    void Null() { Add(JsonType::Null); }
    void Boolean(bool value) { Add(JsonType::Boolean).boolean = value; }
    void Integer(long long value) { Add(JsonType::Integer).integer = value; }
    void Unsigned(unsigned long long value) { Add(JsonType::Unsigned).unsignedInteger = value; }
    void Float(double value) { Add(JsonType::Float).number = value; }
    void String(std::string_view text) { StringFrom(AppendText(text)); }
    /// A string whose text was appended to `Strings()` from `offset` on.
    void StringFrom(std::size_t offset);
    void BeginArray() { Open(JsonType::Array); }
    void BeginObject() { Open(JsonType::Object); }
    /// Closes the innermost open array or object.
    void End();
    /// The key of the next member of the open object; false when the object has it already.
    bool Key(std::string_view key) { return KeyFrom(AppendText(key)); }
    /// A key whose text was appended to `Strings()` from `offset` on.
    bool KeyFrom(std::size_t offset);

    /// Arrays and objects open now.
    std::size_t Depth() const { return open_.size(); }
    /// Where the text of strings and keys goes.
    std::string& Strings() { return storage_.strings; }

    /// The tree of the one value added.
    JsonTree Finish();

private:
    struct OpenContainer {
        std::uint32_t node;
        std::size_t firstPending;
    };

    JsonNode& Add(JsonType type);
    void Open(JsonType type);
    std::size_t AppendText(std::string_view text);

    JsonStorage storage_;
    std::vector<OpenContainer> open_;
    /// Children of the open containers, innermost last.
    std::vector<std::uint32_t> pending_;
    std::uint32_t keyOffset_ = 0;
    std::uint32_t keyLength_ = 0;
};

}  // namespace platform
