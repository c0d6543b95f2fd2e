#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/math/random.h"

namespace platform {
namespace {

std::vector<float> Draws(Random& random, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(static_cast<float>(random.Range(0, 1000)));
        out.push_back(random.Range(-5.0f, 5.0f));
        out.push_back(random.Value());
    }
    return out;
}

TEST(Random, SameSeedSameSequence) {
    Random a(1234), b(1234), c(1235);
    const std::vector<float> first = Draws(a, 500);
    EXPECT_EQ(first, Draws(b, 500));
    EXPECT_NE(first, Draws(c, 500));
    a.Seed(1234);
    EXPECT_EQ(first, Draws(a, 500));
}

TEST(Random, IntegerRangeIsHalfOpenAndCoversEveryValue) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 3}, {-5, -2}, {-2, 2}, {7, 8}};
    Random random(99);
    for (const Case& c : cases) {
        std::vector<int> seen(static_cast<std::size_t>(c.max - c.min), 0);
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[static_cast<std::size_t>(v - c.min)];
        }
        for (int count : seen) EXPECT_GT(count, 0) << "range [" << c.min << ", " << c.max << ")";
    }
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    // The widest range: its span does not fit an int, so a sum done in int would wrap to one
    // sign or leave the range. Draws land on both sides of zero and in all four quarters.
    int quarters[4] = {};
    for (int i = 0; i < 400; ++i) {
        const int wide = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        ++quarters[(static_cast<std::int64_t>(wide) - INT_MIN) >> 30];
    }
    for (int count : quarters) EXPECT_GT(count, 50);
}

TEST(Random, FloatRangeIsClosedAndStaysInside) {
    struct Case {
        float min, max;
    };
    // Ranges where min + (max - min) * 1 does not round back to max in float.
    const Case cases[] = {{0.0f, 1.0f},  {0.1f, 0.3f},    {-1e7f, 1e-3f},
                          {1e-3f, 1e7f}, {-3.5f, -3.25f}, {2.0f, 2.0f}};
    Random random(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
        // The ends themselves come from the lowest and highest raw draws.
        EXPECT_EQ(Random::RangeFromBits(0, c.min, c.max), c.min);
        EXPECT_EQ(Random::RangeFromBits(UINT64_MAX, c.min, c.max), c.max);
        float previous = c.min;
        for (std::uint64_t step = 0; step < 64; ++step) {
            // Monotone in the raw bits, so nothing between the ends escapes them.
            const float v = Random::RangeFromBits(UINT64_MAX / 64 * step, c.min, c.max);
            EXPECT_GE(v, previous);
            previous = v;
        }
        for (int i = 0; i < 2000; ++i) {
            const float v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
        }
    }
    // Reversed bounds still give a value between them.
    for (int i = 0; i < 200; ++i) {
        const float v = random.Range(3.0f, 2.0f);
        EXPECT_GE(v, 2.0f);
        EXPECT_LE(v, 3.0f);
    }
}

TEST(Random, FloatDrawsSpreadOverTheRange) {
    Random random(17);
    int low = 0, high = 0;
    for (int i = 0; i < 4000; ++i) {
        const float v = random.Value();
        low += v < 0.1f ? 1 : 0;
        high += v > 0.9f ? 1 : 0;
    }
    // About 400 each; far fewer would mean the draws bunch up.
    EXPECT_GT(low, 300);
    EXPECT_GT(high, 300);
}

}  // namespace
}  // namespace platform
