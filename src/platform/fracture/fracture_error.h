#pragma once

#include "platform/base/error.h"

namespace platform {

/// Raised by the fracture kit when it cannot do what it was asked (a gun without a target, a
/// target that is gone or out of range). Callers that can go on without the shot catch it.
class FractureError : public Error {
public:
    using Error::Error;
};

}  // namespace platform
