/*
 * Checks that the used-bytes figure rises by at least the size of a 32 MiB block while it is held
 * and falls by as much after its release.
 */
#include "platform/services/heap_stats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Keeps the compiler from dropping an allocation whose contents are never read.
void Escape(void* p) {
    asm volatile("" : : "g"(p) : "memory");
}

TEST(HeapStats, FollowsALargeAllocationAndItsRelease) {
    constexpr std::size_t kBytes = 32u << 20;
    std::size_t before = platform::HeapStats::UsedBytes();
    auto block = std::make_unique<char[]>(kBytes);
    std::memset(block.get(), 1, kBytes);
    Escape(block.get());
    std::size_t during = platform::HeapStats::UsedBytes();
    block.reset();
    std::size_t after = platform::HeapStats::UsedBytes();

    EXPECT_GE(during, before + kBytes);
    // Adding to after avoids a subtraction that could wrap in unsigned arithmetic.
    EXPECT_LE(after + kBytes, during);
}

}  // namespace
