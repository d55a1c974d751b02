#include "sets/SetItem.h"

#include "base/Assert.h"

#include <algorithm>

std::optional<CSetItem> CSetItem::Remove(int32_t n)
{
    if (!VCHECK_EXPR(nStartVectorNo != nEndVectorNo, "nStartVectorNo != nEndVectorNo",
                     "CSetItem::Remove-1")) {
        return std::nullopt; // a one-number interval cannot shrink; its owner deletes it
    }
    if (n == nStartVectorNo) {
        ++nStartVectorNo;
        return std::nullopt;
    }
    if (n == nEndVectorNo) {
        --nEndVectorNo;
        return std::nullopt;
    }
    if (n < nStartVectorNo || n > nEndVectorNo) {
        return std::nullopt;
    }
    CSetItem upper(n + 1, nEndVectorNo);
    nEndVectorNo = n - 1;
    return upper;
}

std::optional<CSetItem> CSetItem::GetSubSetItem(int32_t nLowerBound, int32_t nUpperBound) const
{
    VCHECK(nLowerBound <= nUpperBound, "CSetItem::GetSubSetItem-1");
    const int32_t nStart = std::max(nStartVectorNo, nLowerBound);
    const int32_t nEnd = std::min(nEndVectorNo, nUpperBound);
    if (nStart > nEnd) {
        return std::nullopt;
    }
    return CSetItem(nStart, nEnd);
}
