#pragma once

#include <string>

namespace platform {

/// A reference to a content file (template, scene or data asset) by its path relative to the
/// content root, e.g. "templates/fx/arrow_hit.json".
struct AssetRef {
    std::string path;

    bool Empty() const { return path.empty(); }
    bool operator==(const AssetRef&) const = default;
};

}  // namespace platform
