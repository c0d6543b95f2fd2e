#include "app/validate_command.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/level_check.h"
#include "app/level_list.h"
#include "app/template_check.h"
#include "platform/base/error.h"
#include "platform/content/content_validator.h"

namespace app {

void AddValidateOptions(CLI::App&) {}

int RunValidate(AppServices& services) {
    const std::filesystem::path& root = services.ContentRoot();
    const int status = ValidateContent(root, std::cout, std::cerr);
    // Files that read cleanly are no game without the scene it starts from; `sim` and `play`
    // fail on such a folder too.
    std::error_code error;
    if (!std::filesystem::is_regular_file(root / LevelList::kGameScene, error)) {
        std::cerr << "siegeball validate: no game scene " << LevelList::kGameScene << " under "
                  << root.string() << "\n";
        return 1;
    }
    return status;
}

int ValidateContent(const std::filesystem::path& root, std::ostream& out, std::ostream& summary) {
    platform::ValidationReport report;
    try {
        report = platform::ContentValidator::ValidateAll(root);
    } catch (const platform::ArgumentError& e) {
        summary << "siegeball validate: " << e.what() << "\n";
        return 1;
    }
    // The levels and the templates they are made of are checked as a whole too, once their
    // files read cleanly.
    const platform::ContentFaults levels = LevelCheck::CheckAll(root);
    report.faults.insert(report.faults.end(), levels.begin(), levels.end());
    const platform::ContentFaults templates = TemplateCheck::CheckAll(root, report.files);
    report.faults.insert(report.faults.end(), templates.begin(), templates.end());
    for (const platform::ContentFault& fault : report.faults) out << fault.ToString() << "\n";
    summary << "siegeball validate: " << report.files.size() << " files under " << root.string() << ", "
            << report.faults.size() << (report.faults.size() == 1 ? " fault" : " faults") << "\n";
    return report.faults.empty() ? 0 : 1;
}

}  // namespace app
