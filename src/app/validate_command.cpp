#include "app/validate_command.h"

#include <iostream>

#include "platform/base/error.h"
#include "platform/content/content_validator.h"

namespace app {

void AddValidateOptions(CLI::App&) {}

int RunValidate(AppServices& services) {
    return ValidateContent(services.ContentRoot(), std::cout, std::cerr);
}

int ValidateContent(const std::filesystem::path& root, std::ostream& out, std::ostream& summary) {
    platform::ValidationReport report;
    try {
        report = platform::ContentValidator::ValidateAll(root);
    } catch (const platform::ArgumentError& e) {
        summary << "siegeball validate: " << e.what() << "\n";
        return 1;
    }
    for (const platform::ContentFault& fault : report.faults) out << fault.ToString() << "\n";
    summary << "siegeball validate: " << report.files.size() << " files under " << root.string() << ", "
            << report.faults.size() << (report.faults.size() == 1 ? " fault" : " faults") << "\n";
    return report.faults.empty() ? 0 : 1;
}

}  // namespace app
