#pragma once
// Dynamic array of 32-bit integers, copied by value (numbers of levels, selected variables,
// effect indices), convertible to and from CDWordArray.

#include "numeric/TypedArray.h"

class CIntArray : public CTypedArray<int32_t> {
public:
    CIntArray() = default;
    /// Exactly the source's size allocated (no spare, grow-by 0), the elements copied.
    CIntArray(const CIntArray& src) : CTypedArray<int32_t>(src) {}
    CIntArray(CIntArray&&) noexcept = default;
    /// Sizes to the source with the sizing rules (the allocation is kept when large enough).
    CIntArray& operator=(const CIntArray& src)
    {
        CTypedArray<int32_t>::operator=(src);
        return *this;
    }
    CIntArray& operator=(CIntArray&&) noexcept = default;
    /// Sizes to the source with the sizing rules and copies the elements one by one.
    CIntArray& operator=(const CDWordArray& src);

    /// target.SetSize(size, -1), then the elements one by one.
    void CopyTo(CDWordArray& target) const;
    /// Every element = value; the size stays.
    void SetAll(int32_t value);
};
