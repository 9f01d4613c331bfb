/*
 * Advises huge pages for just the whole, aligned 2 MiB pages inside a block.
 */
#include "platform/memory_hints.h"

#include <sys/mman.h>

namespace platform {

void PreferHugePages(uint8_t* p, size_t n)
{
    size_t constexpr huge = size_t(2) << 20;
    if (n < 2 * huge)
        return;
    // A block from 3 to 9 MiB gives 4 to 8.
    uintptr_t const first = (reinterpret_cast<uintptr_t>(p) + huge - 1) & ~(huge - 1);
    uintptr_t const last = (reinterpret_cast<uintptr_t>(p) + n) & ~(huge - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}
