#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/content/content_validator.h"
#include "platform/storage/temp_dir.h"

namespace testsupport {

/// A content file with faults planted in it.
struct PlantedFaults {
    const char* file;
    std::string text;
    /// What validate lists for it, each "file:pointer: message".
    std::vector<std::string> faults;
};

/// Writes every file into a fresh content root and expects validate to list exactly their faults.
inline void ExpectValidateListsExactly(const std::vector<PlantedFaults>& planted) {
    TempDir root;
    std::vector<std::string> expected;
    for (const PlantedFaults& p : planted) {
        WriteFile(root / p.file, p.text);
        expected.insert(expected.end(), p.faults.begin(), p.faults.end());
    }
    const platform::ValidationReport report = platform::ContentValidator::ValidateAll(root.Path());
    std::vector<std::string> listed;
    for (const auto& fault : report.faults) listed.push_back(fault.ToString());
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

}  // namespace testsupport
