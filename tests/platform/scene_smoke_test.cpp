/*
 * Steps a world holding one object and expects three counted frames.
 */
#include <gtest/gtest.h>

#include "platform/time/headless_app.h"

TEST(Smoke, Frame) {
    platform::HeadlessApp app;
    app.GetWorld().CreateObject("a");
    app.Step(3);
    EXPECT_EQ(app.GetWorld().FrameCount(), 3);
}
