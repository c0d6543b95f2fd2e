#pragma once

#include <optional>
#include <string>

#include "platform/content/content_fault.h"
#include "platform/content/document.h"

namespace platform {

/// One content file after reading and parsing: its document (if it is one) and the faults
/// found in it.
struct ParsedFile {
    /// Path relative to the content root.
    std::string path;
    std::optional<Document> document;
    ContentFaults faults;

    bool Ok() const { return document.has_value() && faults.empty(); }
};

}  // namespace platform
