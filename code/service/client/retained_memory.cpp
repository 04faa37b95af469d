#include "client/retained_memory.h"

#include <malloc.h>

namespace welding_service {

void configureHeap() {
    // Fixed values also turn off the allocator's own moving thresholds, which
    // would follow the largest block freed so far.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(kRetainedWhileBusy));
}

void trimFreeMemoryAbove(std::size_t bytes) {
    if (::mallinfo2().fordblks > bytes) ::malloc_trim(0);
}

}  // namespace welding_service
