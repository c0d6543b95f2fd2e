#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/content_fault.h"

namespace platform {

/// What checking a whole content root found.
struct ValidationReport {
    /// Content paths of the files checked, in order.
    std::vector<std::string> files;
    /// Every fault, file by file; a fault found from several files is listed once.
    ContentFaults faults;
};

/// Checks every content file (`*.json`) under a root: reading, types, fields, references,
/// instances and asset paths.
class ContentValidator {
public:
    static ValidationReport ValidateAll(const std::filesystem::path& root);
};

}  // namespace platform
