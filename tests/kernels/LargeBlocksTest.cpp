#include "kernels/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

TEST(LargeBlocks, LargeBlocksSitOnLargePageBoundariesAndSmallOnesAreUsable)
{
    void* big = AllocLargeBlock(size_t(9) << 20);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(big) % (size_t(1) << 21), 0u);
    static_cast<char*>(big)[(size_t(9) << 20) - 1] = 1;
    FreeLargeBlock(big);
    void* none = AllocLargeBlock(0);
    EXPECT_NE(none, nullptr);
    FreeLargeBlock(none);
}

// An object of static storage made before the first large block frees its block when the
// program ends, after the statics made later: the block is still known as mapped (a fresh process,
// in which nothing has asked for a large block yet, runs it).
TEST(LargeBlocks, ABlockFreedAsTheProgramEndsIsStillKnown)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct SKept {
                void* p = nullptr;
                ~SKept() { FreeLargeBlock(p); }
            };
            static SKept kept;
            kept.p = AllocLargeBlock(size_t(16) << 20);
            std::exit(kept.p ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(LargeBlocks, ImpossibleSizesAreRefusedNotWrapped)
{
    EXPECT_EQ(AllocLargeBlock(static_cast<size_t>(-1) - 100), nullptr);
    CLargeBlockAllocator<double> alloc;
    EXPECT_THROW((void)alloc.allocate(static_cast<size_t>(-1) / 4), std::bad_alloc);
    LargeFloatVector v(size_t(3) << 20, 2.5f);
    EXPECT_EQ(v.back(), 2.5f);
}

TEST(LargeBlocks, TheLastLargeBlockFreedServesTheNextRequestItFits)
{
    void* first = AllocLargeBlock(size_t(40) << 20);
    ASSERT_NE(first, nullptr);
    static_cast<char*>(first)[0] = 7;
    FreeLargeBlock(first);
    // a request of about the same size takes it again, pages and all
    void* again = AllocLargeBlock(size_t(39) << 20);
    EXPECT_EQ(again, first);
    EXPECT_EQ(static_cast<char*>(again)[0], 7);
    FreeLargeBlock(again);
    // one that would leave more than half of it unused, or a larger one, gets a block of its own
    void* small = AllocLargeBlock(size_t(9) << 20);
    ASSERT_NE(small, nullptr);
    static_cast<char*>(small)[(size_t(9) << 20) - 1] = 1;
    void* large = AllocLargeBlock(size_t(60) << 20);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(large, small);
    static_cast<char*>(large)[(size_t(60) << 20) - 1] = 1;
    FreeLargeBlock(small);
    FreeLargeBlock(large);
}

namespace {

/// Whether the page of address p is in memory (false also where nothing is mapped).
bool Resident(const void* p)
{
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    unsigned char v = 0;
    void* start = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(p) / page * page);
    return mincore(start, page, &v) == 0 && (v & 1) != 0;
}

} // namespace

// A large block goes back to the system when freed, whichever thread made it (none stays in the
// heap of a thread, which the C library keeps), except the last one freed; a release at the end of
// an analysis gives that one back too, with what the C library's heap holds free.
TEST(LargeBlocks, FreedBlocksGoBackToTheSystemAndTheKeptOneAtTheRelease)
{
    KeepFreedMemoryForReuse(); // as the program runs: malloc keeps what a thread frees below 32 MB
    ReleaseFreedMemory();
    const size_t bytes = size_t(16) << 20;
    char* first = nullptr;
    char* second = nullptr;
    // two blocks made, written and freed on a thread of their own
    std::thread([&] {
        first = static_cast<char*>(AllocLargeBlock(bytes));
        second = static_cast<char*>(AllocLargeBlock(bytes));
        if (first && second) {
            std::memset(first, 1, bytes);
            std::memset(second, 1, bytes);
        }
        FreeLargeBlock(first);
        FreeLargeBlock(second);
    }).join();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // the first is gone; the second is kept for the next request it fits
    EXPECT_FALSE(Resident(first + bytes / 2));
    EXPECT_TRUE(Resident(second + bytes / 2));
    EXPECT_EQ(KeptLargeBlockBytes(), bytes);
    ReleaseFreedMemory();
    EXPECT_EQ(KeptLargeBlockBytes(), 0u);
    EXPECT_FALSE(Resident(second + bytes / 2));
}

namespace {

/// Whether the system's mapping of address p is advised for large pages ("hg" among its flags).
bool AdvisedForLargePages(const void* p)
{
    std::ifstream maps("/proc/self/smaps");
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        uintptr_t lo = 0, hi = 0;
        // a mapping's first line is its range; the others are named fields
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &lo, &hi) == 2) {
            inside = lo <= a && a < hi;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return (" " + line + " ").find(" hg ") != std::string::npos;
    }
    return false;
}

} // namespace

// Large pages are the system's choice: a block asks for none, since a fresh large page on a virtual
// machine can cost more to write first than the small pages the process freed.
TEST(LargeBlocks, ALargeBlockAsksForNoLargePages)
{
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "the system has no large pages to give";
    const size_t bytes = size_t(24) << 20;
    void* p = AllocLargeBlock(bytes);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(AdvisedForLargePages(p));
    EXPECT_FALSE(AdvisedForLargePages(static_cast<char*>(p) + bytes - 1));
    static_cast<char*>(p)[bytes - 1] = 1;
    FreeLargeBlock(p);
}

TEST(LargeBlocks, AParallelFillWritesTheBytesOfOneThread)
{
    // Sizes below one part, of several parts and not a multiple of the parts.
    for (size_t n : {size_t(1000), (size_t(40) << 20) / sizeof(double) + 3}) {
        const double v = std::numeric_limits<double>::quiet_NaN();
        std::vector<double> one(n + 2, 1.0), four(n + 2, 1.0);
        FillParallel(one.data() + 1, n, v, 1);
        FillParallel(four.data() + 1, n, v, 4);
        EXPECT_EQ(std::memcmp(one.data(), four.data(), (n + 2) * sizeof(double)), 0) << n;
        EXPECT_EQ(four.front(), 1.0); // nothing outside the range
        EXPECT_EQ(four.back(), 1.0);
        EXPECT_TRUE(std::isnan(four[1]) && std::isnan(four[n]));
    }
}

TEST(LargeBlocks, AParallelFloatFillWritesTheBytesOfOneThread)
{
    for (size_t n : {size_t(1000), (size_t(40) << 20) / sizeof(float) + 3}) {
        const float v = -9.973e23f;
        std::vector<float> one(n + 2, 1.0f), four(n + 2, 1.0f);
        FillParallel(one.data() + 1, n, v, 1);
        FillParallel(four.data() + 1, n, v, 4);
        EXPECT_EQ(std::memcmp(one.data(), four.data(), (n + 2) * sizeof(float)), 0) << n;
        EXPECT_EQ(four.front(), 1.0f); // nothing outside the range
        EXPECT_EQ(four.back(), 1.0f);
        EXPECT_EQ(four[1], v);
        EXPECT_EQ(four[n], v);
    }
}

TEST(LargeBlocks, PrefaultingMakesTheWholePagesInsideTheRangePresentAndNoOthers)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // eight fresh pages between two that may not be touched at all
    char* map = static_cast<char*>(mmap(nullptr, 10 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(map, MAP_FAILED);
    char* base = map + page;
    ASSERT_EQ(mprotect(base, 8 * page, PROT_READ | PROT_WRITE), 0);
    auto present = [&](size_t k) {
        unsigned char v = 0;
        EXPECT_EQ(mincore(base + k * page, page, &v), 0);
        return (v & 1) != 0;
    };
    EXPECT_FALSE(PrefaultPages(nullptr, 8 * page));
    EXPECT_FALSE(PrefaultPages(base + 100, page)); // no whole page inside
    EXPECT_FALSE(present(0));
    EXPECT_FALSE(present(1));
    // from inside page 0 to inside page 7: pages 1 to 6
    if (!PrefaultPages(base + 100, 7 * page)) {
        munmap(map, 10 * page);
        GTEST_SKIP() << "the system cannot make pages present on request";
    }
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ(present(k), k >= 1 && k <= 6) << "page " << k;
    // the pages are the system's fresh zeros, and stay writable
    for (size_t i = page; i < 7 * page; ++i)
        ASSERT_EQ(base[i], 0) << i;
    base[page] = 1;
    EXPECT_EQ(base[page], 1);
    // a range that ends on the guard page's edge stays inside the mapping
    EXPECT_TRUE(PrefaultPages(base + 7 * page, page));
    EXPECT_TRUE(present(7));
    munmap(map, 10 * page);
}
