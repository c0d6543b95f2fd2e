#pragma once

#include <cstddef>

namespace platform {

/// How much of the heap the process uses, for the debug overlay and memory benchmarks.
class HeapStats {
public:
    /// Bytes handed out by the allocator and not yet freed. With glibc this is mallinfo2's
    /// `uordblks` (in use from the arenas) plus `hblkhd` (large blocks served by mmap); it
    /// counts the allocator's chunk headers and rounding but not freed memory the allocator
    /// keeps. Under AddressSanitizer, whose allocator glibc never sees, it is the sanitizer's
    /// own count of allocated bytes. 0 where neither is available.
    static std::size_t UsedBytes();
};

}  // namespace platform
