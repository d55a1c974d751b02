#include "kernels/LargeBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t kLargePage = size_t(1) << 21;
/// Blocks from this size on are aligned to a large page and may be kept for reuse.
constexpr size_t kLargeBlock = 4 * kLargePage;
/// Largest block kept for the next request once freed.
constexpr size_t kLargestSpare = size_t(1) << 30;

/// The last large block freed: a request it fits (with at most twice the bytes asked) takes it
/// again, without the page faults and the zeroing of fresh pages. Any other large request frees it
/// first, so at most one block is kept.
struct SSpare {
    std::mutex mutex;
    void* p = nullptr;
    size_t bytes = 0;
};

SSpare& Spare()
{
    static SSpare spare;
    return spare;
}

} // namespace

void* AllocLargeBlock(size_t bytes)
{
    if (bytes >= kLargeBlock) {
        if (bytes > static_cast<size_t>(-1) - kLargePage)
            return nullptr;
        const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        {
            SSpare& spare = Spare();
            std::lock_guard<std::mutex> lock(spare.mutex);
            if (spare.p && spare.bytes >= rounded && spare.bytes / 2 <= rounded) {
                void* p = spare.p;
                spare.p = nullptr;
                spare.bytes = 0;
                return p;
            }
            std::free(spare.p);
            spare.p = nullptr;
            spare.bytes = 0;
        }
        return std::aligned_alloc(kLargePage, rounded);
    }
    return std::malloc(bytes > 0 ? bytes : 1);
}

void FreeLargeBlock(void* p) noexcept
{
    if (!p)
        return;
    const size_t bytes = ::malloc_usable_size(p);
    if (bytes < kLargeBlock || bytes > kLargestSpare) {
        std::free(p);
        return;
    }
    void* old = nullptr;
    {
        SSpare& spare = Spare();
        std::lock_guard<std::mutex> lock(spare.mutex);
        old = spare.p;
        spare.p = p;
        spare.bytes = bytes;
    }
    std::free(old);
}

void KeepFreedMemoryForReuse()
{
    // fixed values also end the library's own adjustment of both bounds
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

namespace {

template <class T>
void FillParts(T* p, size_t n, T value, int nThreads)
{
    constexpr size_t kMinPart = (size_t(8) << 20) / sizeof(T);
    const size_t nParts = std::clamp<size_t>(n / kMinPart, 1, size_t(std::max(nThreads, 1)));
    auto fill = [&](size_t k) {
        const size_t a = n / nParts * k, e = k + 1 == nParts ? n : n / nParts * (k + 1);
        std::fill(p + a, p + e, value);
    };
    std::vector<std::thread> threads;
    size_t k = 1;
    try {
        for (; k < nParts; ++k)
            threads.emplace_back(fill, k);
    } catch (...) { // no more threads to be had: this one writes the parts left
    }
    for (; k < nParts; ++k)
        fill(k);
    fill(0);
    for (std::thread& t : threads)
        t.join();
}

} // namespace

void FillParallel(double* p, size_t n, double value, int nThreads)
{
    FillParts(p, n, value, nThreads);
}

void FillParallel(float* p, size_t n, float value, int nThreads)
{
    FillParts(p, n, value, nThreads);
}

int FillThreads()
{
    // Asked once: the system answers from a file each time.
    static const int n = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    return n;
}

bool PrefaultPages(void* p, size_t bytes)
{
    static const uintptr_t page = uintptr_t(std::max(::sysconf(_SC_PAGESIZE), 4096L));
    const uintptr_t b = reinterpret_cast<uintptr_t>(p), first = (b + page - 1) / page * page;
    if (!p || b + bytes < first + page)
        return false;
    // the partial pages at either end fault as usual, as do all where the system refuses
    return ::madvise(reinterpret_cast<void*>(first), (b + bytes - first) / page * page,
                     MADV_POPULATE_WRITE) == 0;
}
