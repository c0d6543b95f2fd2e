#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/math/perlin.h"

namespace platform {
namespace {

TEST(Perlin, StaysInZeroToOneAndUsesTheRange) {
    float lowest = 1.0f, highest = 0.0f;
    double sum = 0.0;
    int n = 0;
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 400; ++j) {
            // Negative and positive coordinates, off the lattice.
            const float v = Perlin::Noise(-80.0f + i * 0.4013f, -80.0f + j * 0.3977f);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            sum += v;
            ++n;
        }
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    // Not flat: the noise swings over most of the range, centred on a half.
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
    EXPECT_NEAR(sum / n, 0.5, 0.02);
}

// Smooth: nearby points give nearby values everywhere, also across the lattice lines where
// one cell's gradients hand over to the next.
TEST(Perlin, IsContinuousAcrossCells) {
    const float h = 1e-3f;
    float steepest = 0.0f;
    for (int i = -20; i <= 20; ++i) {
        for (int j = 0; j < 50; ++j) {
            const float along = j * 0.137f - 3.0f;
            const float edge = static_cast<float>(i);
            const float dx =
                std::fabs(Perlin::Noise(edge + h / 2, along) - Perlin::Noise(edge - h / 2, along));
            const float dy =
                std::fabs(Perlin::Noise(along, edge + h / 2) - Perlin::Noise(along, edge - h / 2));
            const float inside =
                std::fabs(Perlin::Noise(along + h, along * 0.7f) - Perlin::Noise(along, along * 0.7f));
            steepest = std::max({steepest, dx / h, dy / h, inside / h});
        }
    }
    EXPECT_LT(steepest, 4.0f);
}

TEST(Perlin, SamePointSameValueAndDifferentPlacesDiffer) {
    EXPECT_EQ(Perlin::Noise(3.7f, -2.25f), Perlin::Noise(3.7f, -2.25f));
    EXPECT_NE(Perlin::Noise(0.5f, 0.5f), Perlin::Noise(10.5f, 0.5f));
    EXPECT_NE(Perlin::Noise(0.5f, 0.5f), Perlin::Noise(0.5f, 10.5f));
}

}  // namespace
}  // namespace platform
