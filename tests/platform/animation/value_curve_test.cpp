#include "platform/animation/value_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

TEST(ValueCurveTest, EvaluatesBetweenAtAndOutsideItsKeys) {
    const ValueCurve empty;
    const ValueCurve single{{2.0f, 7.0f, 5.0f, 5.0f}};
    // A straight line: tangents equal to the slope reproduce it exactly.
    const ValueCurve line = ValueCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    // Flat tangents: smooth-step between the keys.
    const ValueCurve flat = ValueCurve::EaseInOut(0.0f, 0.0f, 2.0f, 8.0f);
    // Three keys, the middle one a peak with a flat top.
    const ValueCurve peak{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 0.0f, 0.0f}, {3.0f, 2.0f, 0.0f, 0.0f}};
    struct Case {
        const char* name;
        const ValueCurve* curve;
        float time;
        float expected;
    } cases[] = {
        {"empty", &empty, 0.0f, 0.0f},
        {"empty later", &empty, 5.0f, 0.0f},
        {"one key before", &single, -10.0f, 7.0f},
        {"one key at", &single, 2.0f, 7.0f},
        {"one key after", &single, 10.0f, 7.0f},
        {"line before", &line, 0.0f, 10.0f},
        {"line at first", &line, 1.0f, 10.0f},
        {"line quarter", &line, 1.5f, 12.5f},
        {"line middle", &line, 2.0f, 15.0f},
        {"line at last", &line, 3.0f, 20.0f},
        {"line after", &line, 99.0f, 20.0f},
        {"flat quarter", &flat, 0.5f, 8.0f * 0.15625f},
        {"flat middle", &flat, 1.0f, 4.0f},
        {"flat three quarters", &flat, 1.5f, 8.0f * 0.84375f},
        {"peak first segment", &peak, 0.5f, 2.0f},
        {"peak at middle key", &peak, 1.0f, 4.0f},
        {"peak second segment", &peak, 2.0f, 3.0f},
        {"peak after", &peak, 4.0f, 2.0f},
    };
    for (const Case& test : cases) {
        EXPECT_NEAR(test.curve->Evaluate(test.time), test.expected, 1e-4f) << test.name;
    }
}

TEST(ValueCurveTest, TangentsAreSlopesInValuePerSecond) {
    // Over a two-second segment, so that a tangent not scaled by the segment length shows.
    const ValueCurve hump{{1.0f, 0.0f, 0.0f, 3.0f}, {3.0f, 0.0f, -3.0f, 0.0f}};
    const float h = 1e-3f;
    EXPECT_NEAR((hump.Evaluate(1.0f + h) - hump.Evaluate(1.0f)) / h, 3.0f, 1e-2f);
    EXPECT_NEAR((hump.Evaluate(3.0f) - hump.Evaluate(3.0f - h)) / h, -3.0f, 1e-2f);
    // Hermite midpoint: (m0 - m1) · span / 8.
    EXPECT_NEAR(hump.Evaluate(2.0f), (3.0f - -3.0f) * 2.0f / 8.0f, 1e-4f);
    // An infinite tangent holds the value until the next key.
    const float inf = std::numeric_limits<float>::infinity();
    const ValueCurve step{{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(ValueCurveTest, AddKeyKeepsTimeOrderAndReplacesATakenTime) {
    ValueCurve curve;
    curve.AddKey({2.0f, 20.0f, 0.0f, 0.0f});
    curve.AddKey({0.0f, 0.0f, 0.0f, 0.0f});
    curve.AddKey({1.0f, 5.0f, 0.0f, 0.0f});
    curve.AddKey({1.0f, 10.0f, 0.0f, 0.0f});
    ASSERT_EQ(curve.keys.size(), 3u);
    EXPECT_FLOAT_EQ(curve.keys[0].time, 0.0f);
    EXPECT_FLOAT_EQ(curve.keys[1].value, 10.0f);
    EXPECT_FLOAT_EQ(curve.keys[2].time, 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.EndTime(), 2.0f);
}

}  // namespace
}  // namespace platform
