#pragma once

#include <optional>
#include <string_view>

#include "platform/content/json_tree.h"
#include "platform/content/json_tree_builder.h"

namespace platform {

/// A quick strict JSON parser straight into a `JsonTree`. It takes exactly the texts the JSON
/// library takes (a leading byte order mark, no comments, well-formed UTF-8) and reads them to
/// the same values, but says nothing about a text it turns down: `JsonReader` has the library
/// read those again to name the fault.
class JsonTextParser {
public:
    /// The tree, or nothing when the text is not JSON, nests deeper than `maxDepth`, repeats a
    /// key in an object or has a number that does not convert cleanly.
    static std::optional<JsonTree> Parse(std::string_view text, int maxDepth);

private:
    JsonTextParser(std::string_view text, int maxDepth)
        : at_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    bool Value();
    bool Container(bool object);
    bool String(bool key);
    bool Escape(std::string& out);
    bool Hex4(unsigned& code);
    bool Utf8(std::string& out);
    bool Number();
    bool Literal(std::string_view word);
    void SkipSpace();

    const char* at_;
    const char* end_;
    int maxDepth_;
    JsonTreeBuilder builder_;
};

}  // namespace platform
