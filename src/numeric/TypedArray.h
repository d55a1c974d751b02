#pragma once
// The framework's dynamic array of plain values (element data, size, allocated size, grow-by),
// with its sizing rules: size 0 frees the data; an array without data allocates exactly the new
// size; growing past the allocation reallocates to max(new size, allocation + grow), grow being
// the grow-by when set and otherwise size / 8 limited to 4..1024; new elements are 0; shrinking
// keeps the allocation. Stored in an archive as a count followed by the elements.

#include "base/Assert.h"

#include "platform/Archive.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

template <class T>
class CTypedArray {
    static_assert(std::is_trivially_copyable_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4),
                  "plain values of 1, 2 or 4 bytes");

public:
    CTypedArray() = default;
    CTypedArray(const CTypedArray& src) { CopyExact(src); }
    CTypedArray(CTypedArray&& src) noexcept
        : m_pData(std::move(src.m_pData)), m_nSize(src.m_nSize), m_nMaxSize(src.m_nMaxSize),
          m_nGrowBy(src.m_nGrowBy)
    {
        src.m_nSize = src.m_nMaxSize = 0;
    }
    CTypedArray& operator=(const CTypedArray& src)
    {
        if (this != &src) {
            SetSize(src.m_nSize);
            if (m_nSize > 0)
                std::memcpy(m_pData.get(), src.m_pData.get(), static_cast<size_t>(m_nSize) * sizeof(T));
        }
        return *this;
    }
    CTypedArray& operator=(CTypedArray&& src) noexcept
    {
        if (this != &src) {
            m_pData = std::move(src.m_pData);
            m_nSize = src.m_nSize;
            m_nMaxSize = src.m_nMaxSize;
            m_nGrowBy = src.m_nGrowBy;
            src.m_nSize = src.m_nMaxSize = 0;
        }
        return *this;
    }
    virtual ~CTypedArray() = default;

    int32_t GetSize() const { return m_nSize; }
    int32_t GetCount() const { return m_nSize; }
    int32_t GetUpperBound() const { return m_nSize - 1; }
    bool IsEmpty() const { return m_nSize == 0; }
    /// Elements allocated (the framework's m_nMaxSize).
    int32_t GetAllocSize() const { return m_nMaxSize; }
    int32_t GetGrowBy() const { return m_nGrowBy; }

    /// Resizes with the rules above; nGrowBy >= 0 also sets the grow-by (-1 keeps it).
    void SetSize(int32_t nNewSize, int32_t nGrowBy = -1)
    {
        if (!VCHECK(nNewSize >= 0, "CArray::SetSize-1"))
            return;
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        if (nNewSize == 0) {
            m_pData.reset();
            m_nSize = m_nMaxSize = 0;
        } else if (!m_pData) {
            m_pData = std::make_unique<T[]>(static_cast<size_t>(nNewSize));
            m_nSize = m_nMaxSize = nNewSize;
        } else if (nNewSize <= m_nMaxSize) {
            if (nNewSize > m_nSize)
                std::fill(m_pData.get() + m_nSize, m_pData.get() + nNewSize, T{});
            m_nSize = nNewSize;
        } else {
            int32_t grow = m_nGrowBy;
            if (grow == 0)
                grow = std::clamp(m_nSize / 8, 4, 1024);
            int32_t newMax = std::max(nNewSize, m_nMaxSize + grow);
            auto pNew = std::make_unique<T[]>(static_cast<size_t>(newMax));
            std::memcpy(pNew.get(), m_pData.get(), static_cast<size_t>(m_nSize) * sizeof(T));
            m_pData = std::move(pNew);
            m_nSize = nNewSize;
            m_nMaxSize = newMax;
        }
    }
    void RemoveAll() { SetSize(0); }
    /// Frees the allocation beyond the size.
    void FreeExtra()
    {
        if (m_nSize == m_nMaxSize)
            return;
        CTypedArray copy(*this);
        copy.m_nGrowBy = m_nGrowBy;
        *this = std::move(copy);
    }

    /// Checked element access; an index outside the array fails "CArray::ElementAt-1" and gives a
    /// scratch element.
    T& ElementAt(int32_t i)
    {
        if (i >= 0 && i < m_nSize)
            return m_pData[static_cast<size_t>(i)];
        return OutOfRange();
    }
    const T& ElementAt(int32_t i) const { return const_cast<CTypedArray*>(this)->ElementAt(i); }
    T& operator[](int32_t i) { return ElementAt(i); }
    const T& operator[](int32_t i) const { return ElementAt(i); }
    T GetAt(int32_t i) const { return ElementAt(i); }
    void SetAt(int32_t i, T v) { ElementAt(i) = v; }
    T* GetData() { return m_pData.get(); }
    const T* GetData() const { return m_pData.get(); }

    /// Sets element i, growing the array when i is past its end.
    void SetAtGrow(int32_t i, T v)
    {
        if (!VCHECK(i >= 0, "CArray::SetAtGrow-1"))
            return;
        if (i >= m_nSize)
            SetSize(i + 1);
        m_pData[static_cast<size_t>(i)] = v;
    }
    /// Appends; returns the new element's index.
    int32_t Add(T v)
    {
        int32_t i = m_nSize;
        SetAtGrow(i, v);
        return i;
    }
    /// Appends the elements of another array; returns the index of the first.
    int32_t Append(const CTypedArray& src)
    {
        int32_t old = m_nSize;
        if (src.m_nSize == 0)
            return old;
        CTypedArray copy(src); // src may be this array
        SetSize(m_nSize + copy.m_nSize);
        std::memcpy(m_pData.get() + old, copy.m_pData.get(), static_cast<size_t>(copy.m_nSize) * sizeof(T));
        return old;
    }
    /// Inserts nCount copies of v before index i (i may be the size).
    void InsertAt(int32_t i, T v, int32_t nCount = 1)
    {
        if (!VCHECK(i >= 0 && nCount >= 0, "CArray::InsertAt-1"))
            return;
        if (i >= m_nSize) {
            SetSize(i + nCount);
        } else {
            int32_t old = m_nSize;
            SetSize(m_nSize + nCount);
            std::memmove(m_pData.get() + i + nCount, m_pData.get() + i,
                         static_cast<size_t>(old - i) * sizeof(T));
        }
        std::fill(m_pData.get() + i, m_pData.get() + i + nCount, v);
    }
    /// Removes nCount elements from index i.
    void RemoveAt(int32_t i, int32_t nCount = 1)
    {
        if (!VCHECK(i >= 0 && nCount >= 0 && i + nCount <= m_nSize, "CArray::RemoveAt-1"))
            return;
        std::memmove(m_pData.get() + i, m_pData.get() + i + nCount,
                     static_cast<size_t>(m_nSize - i - nCount) * sizeof(T));
        m_nSize -= nCount;
    }

    /// Count, then the elements little-endian (the framework's template form).
    void Serialize(plat::CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<uint32_t>(m_nSize));
            for (int32_t i = 0; i < m_nSize; ++i)
                WriteValue(ar, m_pData[static_cast<size_t>(i)]);
        } else {
            uint32_t n = ar.ReadCount(sizeof(T));
            if (n > static_cast<uint32_t>(INT32_MAX))
                ar.Throw(plat::CArchiveException::badIndex);
            CTypedArray loaded;
            loaded.SetSize(static_cast<int32_t>(n));
            for (uint32_t i = 0; i < n; ++i)
                ReadValue(ar, loaded.m_pData[i]);
            loaded.m_nGrowBy = m_nGrowBy;
            *this = std::move(loaded);
        }
    }

protected:
    void CopyExact(const CTypedArray& src)
    {
        if (src.m_nSize > 0) {
            m_pData = std::make_unique<T[]>(static_cast<size_t>(src.m_nSize));
            std::memcpy(m_pData.get(), src.m_pData.get(), static_cast<size_t>(src.m_nSize) * sizeof(T));
        }
        m_nSize = m_nMaxSize = src.m_nSize;
        m_nGrowBy = 0;
    }

private:
    static T& OutOfRange()
    {
        VCHECK_EXPR(false, "nIndex >= 0 && nIndex < m_nSize", "CArray::ElementAt-1");
        static thread_local T scratch;
        scratch = T{};
        return scratch;
    }
    template <class V>
    static void WriteValue(plat::CArchive& ar, V v)
    {
        if constexpr (sizeof(V) == 1)
            ar << static_cast<uint8_t>(v);
        else if constexpr (sizeof(V) == 2)
            ar << static_cast<uint16_t>(v);
        else
            ar << std::bit_cast<uint32_t>(v);
    }
    template <class V>
    static void ReadValue(plat::CArchive& ar, V& v)
    {
        if constexpr (sizeof(V) == 1) {
            uint8_t u;
            ar >> u;
            v = static_cast<V>(u);
        } else if constexpr (sizeof(V) == 2) {
            uint16_t u;
            ar >> u;
            v = static_cast<V>(u);
        } else {
            uint32_t u;
            ar >> u;
            v = std::bit_cast<V>(u);
        }
    }

    std::unique_ptr<T[]> m_pData;
    int32_t m_nSize = 0;
    int32_t m_nMaxSize = 0;
    int32_t m_nGrowBy = 0;
};

/// The framework's array of 32-bit unsigned values (row-selection flags and the like).
using CDWordArray = CTypedArray<uint32_t>;
/// The framework's array of bytes.
using CByteArray = CTypedArray<uint8_t>;
