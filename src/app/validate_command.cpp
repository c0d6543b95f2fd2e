#include "app/validate_command.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "app/level_check.h"
#include "app/template_check.h"
#include "platform/base/error.h"
#include "platform/content/content_validator.h"

namespace app {

// The command has no options of its own.
void AddValidateOptions(CLI::App&) {}

int RunValidate(AppServices& services) {
    // A folder without the game scene never gets here: every command refuses it first, saying
    // where it looked (command_line.cpp).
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
