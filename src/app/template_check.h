#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/content_fault.h"

namespace app {

/// Checks the templates a level is made of, each as a whole once it is built: a bastion's
/// warrior slots must not lie inside its blocks (a warrior would stand in the stone), and a
/// throw field (a template with points or ball zones below its root) needs points to collect
/// and a respawn zone that ends the throw. Faults name the template's file and the JSON
/// pointer of what is wrong.
class TemplateCheck {
public:
    /// Faults of the templates among `files` (content paths, as the validator lists them).
    static platform::ContentFaults CheckAll(const std::filesystem::path& contentRoot,
                                            const std::vector<std::string>& files);
    /// Faults of one template.
    static platform::ContentFaults Check(const std::filesystem::path& contentRoot, const std::string& path);
};

}  // namespace app
