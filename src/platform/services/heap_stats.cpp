#include "platform/services/heap_stats.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__SANITIZE_ADDRESS__)
#define SIEGEBALL_HEAP_FROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIEGEBALL_HEAP_FROM_ASAN 1
#endif
#endif

#if defined(SIEGEBALL_HEAP_FROM_ASAN)
// From the sanitizer's allocator interface; declared here because GCC installs no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

std::size_t HeapStats::UsedBytes() {
#if defined(SIEGEBALL_HEAP_FROM_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

}  // namespace platform
