#pragma once

#include <gtest/gtest.h>

#include "platform/math/vec3.h"

namespace platform::test {

/// Each component of `actual` within `tolerance` of `expected`.
inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace platform::test
