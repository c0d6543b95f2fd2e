#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/content_fault.h"

namespace platform {

/// Parses the JSON text of a content file, keeping the order of object keys and the limits
/// every content file must keep (nesting depth, no repeated keys).
class JsonReader {
public:
    /// Deepest nesting of arrays and objects a file may have.
    static constexpr int kMaxDepth = 64;

    /// The parsed value, or nothing when the text is not JSON or too deeply nested. Faults
    /// go to `faults` under `file`, with the JSON pointer of the value being read.
    static std::optional<nlohmann::ordered_json> Parse(std::string_view text, const std::string& file,
                                                       ContentFaults& faults);
};

}  // namespace platform
