#pragma once

#include <optional>
#include <string_view>

#include "platform/content/json_tree.h"
#include "platform/content/json_tree_builder.h"

namespace simdjson::dom {
class element;
}

namespace platform {

/// Reads JSON text into a `JsonTree` with simdjson. It takes the texts the JSON library takes
/// (a leading byte order mark, a NUL byte read as the end of the text, no comments, well-formed
/// UTF-8) and reads them to the same values, but names no fault: `JsonReader` has the library
/// read again the texts it does not take.
class SimdJsonParser {
public:
    struct Result {
        /// The tree, when the text was read.
        std::optional<JsonTree> tree;
        /// No tree because simdjson cannot say: a number it cannot read, which may be a whole
        /// number beyond 64 bits (the JSON library reads those as floating point) or may be
        /// malformed. Without this flag a text with no tree is not JSON (or nests deeper than
        /// allowed, or repeats a key).
        bool libraryDecides = false;
    };

    static Result Parse(std::string_view text, int maxDepth);

private:
    explicit SimdJsonParser(int maxDepth) : maxDepth_(maxDepth) {}

    bool Add(const simdjson::dom::element& value);
    bool AddObject(const simdjson::dom::element& value);
    bool AddArray(const simdjson::dom::element& value);

    int maxDepth_;
    JsonTreeBuilder builder_;
};

}  // namespace platform
