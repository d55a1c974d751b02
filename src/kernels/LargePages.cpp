/*
 * Takes large blocks from aligned_alloc at 2 MB boundaries and small ones from malloc, so one
 * std::free releases either kind.
 */
#include "kernels/LargePages.h"

#include <cstdlib>

#include <sys/mman.h>

void* AllocLargePages(size_t bytes)
{
    constexpr size_t kLargePage = size_t(1) << 21;
    if (bytes >= 4 * kLargePage) {
        if (bytes > static_cast<size_t>(-1) - kLargePage)
            return nullptr;
        // Rounded up because aligned_alloc expects a multiple of the alignment: 9 MB becomes 10
        // MB.
        const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        void* p = std::aligned_alloc(kLargePage, rounded);
#ifdef MADV_HUGEPAGE
        // Only a hint: its result is ignored, as the block works with small pages too.
        if (p)
            ::madvise(p, rounded, MADV_HUGEPAGE);
#endif
        return p;
    }
    return std::malloc(bytes > 0 ? bytes : 1);
}

void FreeLargePages(void* p) noexcept
{
    std::free(p);
}
