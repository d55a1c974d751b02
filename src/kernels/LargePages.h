#pragma once
// Memory for large working arrays in large pages where the system gives them: a fresh block of
// many small pages costs a page fault per page on its first write, which on a virtual machine
// can cost as much as a pass over the data.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

/// At least `bytes` bytes (one for 0): blocks of 8 MB and more aligned to and advised for large
/// pages, smaller ones from malloc. Null when the memory cannot be had. Free with FreeLargePages.
void* AllocLargePages(size_t bytes);

/// A standard allocator over AllocLargePages (throws std::bad_alloc).
template <class T>
class CLargePageAllocator {
public:
    using value_type = T;
    CLargePageAllocator() = default;
    template <class U>
    CLargePageAllocator(const CLargePageAllocator<U>&) noexcept
    {}
    T* allocate(size_t n)
    {
        if (n > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        void* p = AllocLargePages(n * sizeof(T));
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
    bool operator==(const CLargePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

/// Frees a block of AllocLargePages. The last large block freed (up to 1 GB) is kept for the next
/// request it fits, which then finds its pages in place (their contents are not cleared).
void FreeLargePages(void* p) noexcept;

template <class T>
void CLargePageAllocator<T>::deallocate(T* p, size_t) noexcept
{
    FreeLargePages(p);
}

/// Writes `value` to p[0] .. p[n - 1] on up to nThreads threads, each its own part of at least
/// 8 MB: the first write to fresh pages pays the system's clearing of them, which then runs on
/// every thread. The same bytes whatever the number of threads.
void FillParallel(double* p, size_t n, double value, int nThreads);
void FillParallel(float* p, size_t n, float value, int nThreads);

/// The threads a fill of fresh memory uses: up to four, as the machine has cores.
int FillThreads();

/// A float vector for working matrices: resize leaves the new elements unset.
using LargeFloatVector = std::vector<float, CLargePageAllocator<float>>;
