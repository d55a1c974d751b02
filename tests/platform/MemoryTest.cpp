// The memory left for the program: the kernel's estimate, within the address-space limit of the
// process, or what a test puts in its place.

#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

TEST(AvailableMemory, TheKernelsEstimateWithinTheAddressSpaceLimitOrWhatATestSays)
{
    // As /proc/meminfo says (another process may take or give memory meanwhile): the memory left,
    // which is always less than the machine's whole memory.
    std::ifstream in("/proc/meminfo");
    uint64_t nKernel = 0, nTotal = 0;
    for (std::string key; in >> key;) {
        uint64_t n = 0;
        in >> n;
        if (key == "MemAvailable:")
            nKernel = n * 1024;
        else if (key == "MemTotal:")
            nTotal = n * 1024;
        in.ignore(64, '\n');
    }
    ASSERT_GT(nKernel, 0u);
    ASSERT_GT(nTotal, nKernel);
    const uint64_t n = plat::AvailableMemory();
    EXPECT_GT(n, nKernel / 2);
    EXPECT_LT(n, nKernel * 2);
    EXPECT_LT(n, nTotal);

    plat::SetAvailableMemoryForTests(uint64_t(100) << 20);
    EXPECT_EQ(plat::AvailableMemory(), uint64_t(100) << 20);
    plat::SetAvailableMemoryForTests(std::nullopt);
    EXPECT_GT(plat::AvailableMemory(), 0u);

    // Under an address-space limit, no more than it leaves.
    auto limited = [] {
        std::ifstream statm("/proc/self/statm");
        uint64_t nPages = 0;
        statm >> nPages;
        rlimit r{};
        getrlimit(RLIMIT_AS, &r);
        r.rlim_cur = rlim_t(nPages * 4096 + (uint64_t(64) << 20));
        setrlimit(RLIMIT_AS, &r);
        const uint64_t nLeft = plat::AvailableMemory();
        std::_Exit(nLeft > 0 && nLeft <= (uint64_t(64) << 20) ? 0 : 1);
    };
    EXPECT_EXIT(limited(), ::testing::ExitedWithCode(0), "");
}
