#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/content/content_fault.h"
#include "platform/content/json_tree.h"

namespace platform {

/// Parses the JSON text of a content file, keeping the order of object keys and the limits
/// every content file must keep (nesting depth, no repeated keys).
class JsonReader {
public:
    /// Deepest nesting of arrays and objects a file may have.
    static constexpr int kMaxDepth = 64;

    /// The parsed value, or nothing when the text is not JSON or too deeply nested. Faults
    /// go to `faults` under `file`, with the JSON pointer of the value being read.
    static std::optional<JsonTree> Parse(std::string_view text, const std::string& file,
                                         ContentFaults& faults);
    /// Like `Parse`, but always with the JSON library's own parser (slower; it names every
    /// fault). `Parse` hands it the texts simdjson does not take.
    static std::optional<JsonTree> ParseWithLibrary(std::string_view text, const std::string& file,
                                                    ContentFaults& faults);
};

}  // namespace platform
