#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/content/content_fault.h"
#include "platform/content/document.h"
#include "platform/content/value_reader.h"

namespace platform {

/// Reads the JSON of one content file into a `Document`, checking every key, type name,
/// field and value against the reflection. References between files and into instances are
/// checked later, when templates are built (`TemplateBuilder`).
class DocumentReader {
public:
    /// The document, or nothing when the text is not a document at all. Every fault goes to
    /// `faults` (under `file`); a document with faults holds what could be read.
    static std::optional<Document> Read(std::string_view text, const std::string& file,
                                        const ValueReader::AssetCheck& checkAsset, ContentFaults& faults);
};

}  // namespace platform
