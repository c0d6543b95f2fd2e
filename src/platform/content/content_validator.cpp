/*
 * Checks each ".json" file under a root with a library of its own and gathers the faults into one
 * report, with files in sorted order and each distinct fault listed once.
 */
#include "platform/content/content_validator.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <tuple>

#include "platform/content/content_library.h"

namespace platform {

ValidationReport ContentValidator::ValidateAll(const std::filesystem::path& root) {
    ValidationReport report;
    ContentLibrary library(root);
    // Must come before the first check: parsed files are cached with their faults, so switching it
    // on later would miss files already parsed.
    library.SetCheckFileContents(true);
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(library.Root(), error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().extension() != ".json" || !it->is_regular_file(error)) continue;
        report.files.push_back(it->path().lexically_relative(library.Root()).generic_string());
    }
    if (error) report.faults.push_back({".", "", "cannot list the content folder: " + error.message()});
    std::sort(report.files.begin(), report.files.end());

    // Checking several files can reach the same broken template, so identical faults are kept only
    // at their first appearance.
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (const std::string& file : report.files) {
        ContentFaults faults;
        library.Check(file, faults);
        for (ContentFault& f : faults) {
            if (seen.emplace(f.file, f.pointer, f.message).second) report.faults.push_back(std::move(f));
        }
    }
    return report;
}

}  // namespace platform
