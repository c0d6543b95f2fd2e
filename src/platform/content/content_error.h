#pragma once

#include <cstddef>
#include <string>

#include "platform/base/error.h"
#include "platform/content/content_fault.h"

namespace platform {

/// Broken content: names the file and the JSON pointer of the (first) fault.
class ContentError : public ApplicationError {
public:
    explicit ContentError(ContentFault fault, std::size_t moreFaults = 0);

    const std::string& File() const { return fault_.file; }
    const std::string& Pointer() const { return fault_.pointer; }
    const ContentFault& Fault() const { return fault_; }
    /// Further faults found in the same load, beyond the one named.
    std::size_t MoreFaults() const { return moreFaults_; }

    /// Throws for the first of `faults`, if there is any.
    static void ThrowIfAny(const ContentFaults& faults);

private:
    ContentFault fault_;
    std::size_t moreFaults_;
};

}  // namespace platform
