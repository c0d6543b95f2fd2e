/*
 * Runs the linked tests once Google Test and logging are set up.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    platform::Log::InitForTests();
    return RUN_ALL_TESTS();
}
