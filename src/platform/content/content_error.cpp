/*
 * Turns a list of faults into one exception that names the first and counts the rest: three faults
 * give "(and 2 more faults)".
 */
#include "platform/content/content_error.h"

namespace platform {
namespace {

std::string Describe(const ContentFault& fault, std::size_t more) {
    std::string text = fault.ToString();
    if (more > 0) text += " (and " + std::to_string(more) + " more fault" + (more > 1 ? "s" : "") + ")";
    return text;
}

}  // namespace

// The base is initialised first, so Describe reads fault before it is moved from.
ContentError::ContentError(ContentFault fault, std::size_t moreFaults)
    : ApplicationError(Describe(fault, moreFaults)), fault_(std::move(fault)), moreFaults_(moreFaults) {}

void ContentError::ThrowIfAny(const ContentFaults& faults) {
    if (!faults.empty()) throw ContentError(faults.front(), faults.size() - 1);
}

}  // namespace platform
