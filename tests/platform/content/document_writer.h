#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/document.h"

namespace platform {

/// Writes a document back as the JSON `DocumentReader` reads; reading it gives an equal
/// document.
class DocumentWriter {
public:
    static nlohmann::ordered_json ToJson(const Document& document);
    /// Indented text, as authored files are kept.
    static std::string ToText(const Document& document);
};

}  // namespace platform
