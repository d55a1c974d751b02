/*
 * Checks that large-page blocks are aligned to 2 MB and writable to their last byte, and that
 * impossible sizes fail cleanly.
 */
#include "kernels/LargePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>

TEST(LargePages, LargeBlocksSitOnLargePageBoundariesAndSmallOnesAreUsable)
{
    void* big = AllocLargePages(size_t(9) << 20);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(big) % (size_t(1) << 21), 0u);
    static_cast<char*>(big)[(size_t(9) << 20) - 1] = 1;
    FreeLargePages(big);
    void* none = AllocLargePages(0);
    EXPECT_NE(none, nullptr);
    FreeLargePages(none);
}

TEST(LargePages, ImpossibleSizesAreRefusedNotWrapped)
{
    EXPECT_EQ(AllocLargePages(static_cast<size_t>(-1) - 100), nullptr);
    CLargePageAllocator<double> alloc;
    // With a 64-bit size_t, 2^62 - 1 doubles need 2^65 - 8 bytes, so the byte count itself would
    // wrap.
    EXPECT_THROW((void)alloc.allocate(static_cast<size_t>(-1) / 4), std::bad_alloc);
    LargeFloatVector v(size_t(3) << 20, 2.5f);
    EXPECT_EQ(v.back(), 2.5f);
}
