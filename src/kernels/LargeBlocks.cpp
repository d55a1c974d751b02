#include "kernels/LargeBlocks.h"

#include <algorithm>
#include <cstddef>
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
/// The blocks kept for reuse take at most this together.
constexpr size_t kKeptBytes = size_t(1) << 30;

/// A block mapped from the system: its start and length.
struct SBlock {
    void* p;
    size_t bytes;
};

/// The large blocks mapped (start and length), and those freed and kept: a request one of them
/// fits (with at most twice the bytes asked) takes it again, without the page faults and the
/// zeroing of fresh pages; a large request none fits gives them all back first. A large block
/// never comes from the heap of a thread, whose free memory the C library keeps mapped.
struct SLargeBlocks {
    std::mutex mutex;
    std::unordered_map<void*, size_t> mapped;
    std::vector<SBlock> kept; // the last freed last
    size_t keptBytes = 0;
};

SLargeBlocks& Blocks()
{
    static SLargeBlocks blocks;
    return blocks;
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

/// Moves the kept blocks out of `blocks` (under its lock), `count` of them from the oldest (all by
/// default), into `out`.
void TakeKept(SLargeBlocks& blocks, std::vector<SBlock>& out, size_t count = static_cast<size_t>(-1))
{
    count = std::min(count, blocks.kept.size());
    for (size_t i = 0; i < count; ++i) {
        const SBlock& k = blocks.kept[i];
        blocks.mapped.erase(k.p);
        blocks.keptBytes -= k.bytes;
        out.push_back(k);
    }
    blocks.kept.erase(blocks.kept.begin(), blocks.kept.begin() + static_cast<std::ptrdiff_t>(count));
}

void Unmap(const std::vector<SBlock>& blocks) noexcept
{
    for (const SBlock& b : blocks)
        ::munmap(b.p, b.bytes);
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
    std::vector<SBlock> old;
    try {
        std::lock_guard<std::mutex> lock(blocks.mutex);
        // the last freed that fits
        for (size_t i = blocks.kept.size(); i-- > 0;) {
            const SBlock k = blocks.kept[i];
            if (k.bytes >= rounded && k.bytes / 2 <= rounded) {
                blocks.kept.erase(blocks.kept.begin() + static_cast<std::ptrdiff_t>(i));
                blocks.keptBytes -= k.bytes;
                return k.p;
            }
        }
        old.reserve(blocks.kept.size());
        TakeKept(blocks, old);
    } catch (...) { // no room for the list: nothing is given back now
    }
    Unmap(old);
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
    std::vector<SBlock> old;
    bool unmap = false;
    size_t bytes = 0;
    {
        std::lock_guard<std::mutex> lock(blocks.mutex);
        const auto it = blocks.mapped.find(p);
        if (it == blocks.mapped.end()) {
            std::free(p);
            return;
        }
        bytes = it->second;
        try {
            if (bytes > kKeptBytes)
                throw std::bad_alloc();
            // room for it among the kept, the oldest given back first
            size_t drop = 0, freed = 0;
            while (blocks.keptBytes - freed + bytes > kKeptBytes)
                freed += blocks.kept[drop++].bytes;
            old.reserve(drop);
            blocks.kept.push_back(SBlock{p, bytes});
            blocks.keptBytes += bytes;
            TakeKept(blocks, old, drop);
        } catch (...) { // too large to keep, or no room for the list: it goes back at once
            blocks.mapped.erase(it);
            unmap = true;
        }
    }
    Unmap(old);
    if (unmap)
        ::munmap(p, bytes);
}

size_t KeptLargeBlockBytes() noexcept
{
    SLargeBlocks& blocks = Blocks();
    std::lock_guard<std::mutex> lock(blocks.mutex);
    return blocks.keptBytes;
}

void ReleaseFreedMemory() noexcept
{
    SLargeBlocks& blocks = Blocks();
    std::vector<SBlock> old;
    {
        std::lock_guard<std::mutex> lock(blocks.mutex);
        old.swap(blocks.kept);
        blocks.keptBytes = 0;
        for (const SBlock& b : old)
            blocks.mapped.erase(b.p);
    }
    Unmap(old);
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
