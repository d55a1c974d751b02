#include "kernels/LargeBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t kLargePage = size_t(1) << 21;
/// Blocks from this size on are mapped from the system on their own, aligned to a large page, and
/// may be kept for reuse.
constexpr size_t kLargeBlock = 4 * kLargePage;
/// Largest block kept for the next request once freed.
constexpr size_t kLargestSpare = size_t(1) << 30;

/// The large blocks mapped (start and length), and the last one freed: a request it fits (with at
/// most twice the bytes asked) takes it again, without the page faults and the zeroing of fresh
/// pages. Any other large request gives it back first, so at most one block is kept. A large
/// block never comes from the heap of a thread, whose free memory the C library keeps mapped.
struct SLargeBlocks {
    std::mutex mutex;
    std::unordered_map<void*, size_t> mapped;
    void* spare = nullptr;
    size_t spareBytes = 0;
};

/// Never destroyed: an object of static storage made before the first large block (a table kept
/// for the length of a program) frees its blocks after every registry of this file's could end.
SLargeBlocks& Blocks()
{
    static SLargeBlocks* const blocks = new SLargeBlocks;
    return *blocks;
}

/// `bytes` (a multiple of the large page) mapped afresh at a large-page boundary, or null.
void* MapAligned(size_t bytes)
{
    const size_t length = bytes + kLargePage;
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    const uintptr_t b = reinterpret_cast<uintptr_t>(base);
    const uintptr_t start = (b + kLargePage - 1) / kLargePage * kLargePage, end = start + bytes;
    // the slack on either side goes back at once
    if (start > b)
        ::munmap(base, start - b);
    if (b + length > end)
        ::munmap(reinterpret_cast<void*>(end), b + length - end);
    return reinterpret_cast<void*>(start);
}

/// Takes the spare out of `blocks` (under its lock, no longer noted): its start, null when none is
/// kept, and its length in `bytes`.
void* TakeSpare(SLargeBlocks& blocks, size_t& bytes)
{
    void* p = blocks.spare;
    bytes = blocks.spareBytes;
    blocks.spare = nullptr;
    blocks.spareBytes = 0;
    if (p)
        blocks.mapped.erase(p);
    return p;
}

} // namespace

void* AllocLargeBlock(size_t bytes)
{
    if (bytes < kLargeBlock)
        return std::malloc(bytes > 0 ? bytes : 1);
    if (bytes > static_cast<size_t>(-1) - 2 * kLargePage)
        return nullptr;
    const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    SLargeBlocks& blocks = Blocks();
    void* old = nullptr;
    size_t oldBytes = 0;
    {
        std::lock_guard<std::mutex> lock(blocks.mutex);
        if (blocks.spare && blocks.spareBytes >= rounded && blocks.spareBytes / 2 <= rounded) {
            void* p = blocks.spare;
            blocks.spare = nullptr; // (still noted as mapped)
            blocks.spareBytes = 0;
            return p;
        }
        old = TakeSpare(blocks, oldBytes);
    }
    if (old)
        ::munmap(old, oldBytes);
    void* p = MapAligned(rounded);
    if (!p)
        return nullptr;
    try {
        std::lock_guard<std::mutex> lock(blocks.mutex);
        blocks.mapped.emplace(p, rounded);
    } catch (...) { // no room to note it: the block is not given
        ::munmap(p, rounded);
        return nullptr;
    }
    return p;
}

void FreeLargeBlock(void* p) noexcept
{
    if (!p)
        return;
    SLargeBlocks& blocks = Blocks();
    void* old = nullptr;
    size_t oldBytes = 0;
    {
        std::lock_guard<std::mutex> lock(blocks.mutex);
        const auto it = blocks.mapped.find(p);
        if (it == blocks.mapped.end()) {
            std::free(p);
            return;
        }
        const size_t bytes = it->second;
        if (bytes > kLargestSpare) {
            blocks.mapped.erase(it);
            old = p;
            oldBytes = bytes;
        } else {
            old = TakeSpare(blocks, oldBytes);
            blocks.spare = p;
            blocks.spareBytes = bytes;
        }
    }
    if (old)
        ::munmap(old, oldBytes);
}

size_t KeptLargeBlockBytes() noexcept
{
    SLargeBlocks& blocks = Blocks();
    std::lock_guard<std::mutex> lock(blocks.mutex);
    return blocks.spare ? blocks.spareBytes : 0;
}

void ReleaseFreedMemory() noexcept
{
    SLargeBlocks& blocks = Blocks();
    void* old = nullptr;
    size_t bytes = 0;
    {
        std::lock_guard<std::mutex> lock(blocks.mutex);
        old = TakeSpare(blocks, bytes);
    }
    if (old)
        ::munmap(old, bytes);
    ::malloc_trim(0);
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
