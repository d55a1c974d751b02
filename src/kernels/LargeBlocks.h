#pragma once
// Memory for large working arrays: blocks aligned to 2 MB, each mapped from the system on its own
// (so that freeing it gives it back, whichever thread made it), the last one freed kept for the
// next request it fits, so that a repeated step finds its pages in place. Large pages are left to the
// system's own policy and not asked for: on a virtual machine a fresh large page tends to come from
// memory the host has not backed yet, whose first writes then cost more than a pass over the data,
// while small pages come back from memory the process freed.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

/// At least `bytes` bytes (one for 0): blocks of 8 MB and more mapped on their own and aligned to
/// 2 MB, smaller ones from malloc. Null when the memory cannot be had. Free with FreeLargeBlock.
void* AllocLargeBlock(size_t bytes);

/// Lets the C library keep the memory an analysis frees for its next request: blocks below 32 MB
/// come from the heap, and up to 64 MB free at its top stay mapped. By default the library maps
/// blocks of a few MB afresh and hands freed ones back at once, so that the temporaries of each
/// step of an analysis cost a page fault per 4 KB. A program calls this once, at its start.
void KeepFreedMemoryForReuse();

/// A standard allocator over AllocLargeBlock (throws std::bad_alloc).
template <class T>
class CLargeBlockAllocator {
public:
    using value_type = T;
    CLargeBlockAllocator() = default;
    template <class U>
    CLargeBlockAllocator(const CLargeBlockAllocator<U>&) noexcept
    {}
    T* allocate(size_t n)
    {
        if (n > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        void* p = AllocLargeBlock(n * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept;
    /// An element made without a value is left as the memory holds it (the arrays are written
    /// before they are read); one made with a value gets it.
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const CLargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

/// Frees a block of AllocLargeBlock. The last large block freed (up to 1 GB) is kept for the next
/// request it fits, which then finds its pages in place (their contents are not cleared).
void FreeLargeBlock(void* p) noexcept;

template <class T>
void CLargeBlockAllocator<T>::deallocate(T* p, size_t) noexcept
{
    FreeLargeBlock(p);
}

/// The bytes of the large block kept for the next request (0 when none is kept).
size_t KeptLargeBlockBytes() noexcept;

/// Gives back to the system what a large piece of work left: the large block kept for reuse is
/// freed, and the memory the C library holds free (in the heap of every thread) is returned
/// (malloc_trim). For the end of an analysis; the next one faults its pages afresh.
void ReleaseFreedMemory() noexcept;

/// Writes `value` to p[0] .. p[n - 1] on up to nThreads threads, each its own part of at least
/// 8 MB: the first write to fresh pages pays the system's clearing of them, which then runs on
/// every thread. The same bytes whatever the number of threads.
void FillParallel(double* p, size_t n, double value, int nThreads);
void FillParallel(float* p, size_t n, float value, int nThreads);

/// The threads a fill of fresh memory uses: up to four, as the machine has cores.
int FillThreads();

/// Makes the pages of p[0 .. bytes - 1] present and writable in one request to the system, for
/// memory that one thread is about to write for the first time: each fresh page otherwise costs a
/// fault of its own. Several threads writing their own parts fault in parallel, which is faster
/// still, so a pass on many threads leaves the pages to them. Only the whole pages inside the range
/// are asked for; false when the system did not make them present (or there is none).
bool PrefaultPages(void* p, size_t bytes);

/// A float vector for working matrices: resize leaves the new elements unset.
using LargeFloatVector = std::vector<float, CLargeBlockAllocator<float>>;
