#pragma once

namespace app {

/// The version this build carries: the project's version, and where it was built from a
/// checkout, what `git describe` said of it.
class Version {
public:
    /// "0.9.0", or "0.9.0 (git 1a2b3c4-dirty)" for a build from a checkout.
    static const char* Text();
    /// The project's version alone, as the package carries it.
    static const char* Number();
};

}  // namespace app
