/*
 * Converts between signed and unsigned 32-bit arrays one element at a time, sizing the target
 * first; -1 becomes 4294967295 and comes back as -1.
 */
#include "numeric/IntArray.h"

CIntArray& CIntArray::operator=(const CDWordArray& src)
{
    SetSize(src.GetSize());
    for (int32_t i = 0; i < src.GetSize(); ++i)
        (*this)[i] = static_cast<int32_t>(src[i]);
    return *this;
}

void CIntArray::CopyTo(CDWordArray& target) const
{
    target.SetSize(GetSize(), -1);
    for (int32_t i = 0; i < GetSize(); ++i)
        target[i] = static_cast<uint32_t>((*this)[i]);
}

void CIntArray::SetAll(int32_t value)
{
    for (int32_t i = 0; i < GetSize(); ++i)
        (*this)[i] = value;
}
