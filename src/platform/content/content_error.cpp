#include "platform/content/content_error.h"

namespace platform {
namespace {

std::string Describe(const ContentFault& fault, std::size_t more) {
    std::string text = fault.ToString();
    if (more == 0) return text;
    // Appended piece by piece: a chain of operator+ trips a false -Wrestrict in GCC 12.
    text.append(" (and ").append(std::to_string(more)).append(more > 1 ? " more faults)" : " more fault)");
    return text;
}

}  // namespace

ContentError::ContentError(ContentFault fault, std::size_t moreFaults)
    : ApplicationError(Describe(fault, moreFaults)), fault_(std::move(fault)), moreFaults_(moreFaults) {}

void ContentError::ThrowIfAny(const ContentFaults& faults) {
    if (!faults.empty()) throw ContentError(faults.front(), faults.size() - 1);
}

}  // namespace platform
