#pragma once
// One closed interval of vector numbers and the iteration position shared by sets and bit sets.

#include <cstdint>
#include <optional>

/// Iteration position of a CSet (interval index + 1, current number) or of a CBitSet (1, current
/// number). Both fields zero is the end position.
struct SETPOS {
    int32_t nPos = 0;
    int32_t nVecNo = 0;

    bool IsNull() const { return nPos == 0 && nVecNo == 0; }
    friend bool operator==(const SETPOS&, const SETPOS&) = default;
};

/// A closed interval of vector numbers; the start is never above the end.
class CSetItem {
public:
    CSetItem() = default;
    /// The interval n-n.
    explicit CSetItem(int32_t n) : nStartVectorNo(n), nEndVectorNo(n) {}
    /// The interval between the two numbers, whatever their order.
    CSetItem(int32_t a, int32_t b) : nStartVectorNo(a < b ? a : b), nEndVectorNo(a < b ? b : a) {}

    /// Number of vector numbers in the interval.
    int64_t GetLength() const { return int64_t{nEndVectorNo} - nStartVectorNo + 1; }
    bool Contains(int32_t n) const { return n >= nStartVectorNo && n <= nEndVectorNo; }

    /// Removes n, which must lie inside the interval. At an end the interval shrinks; inside it
    /// the interval keeps start..n-1 and the upper part n+1..end is returned to the caller.
    /// Check "CSetItem::Remove-1": the interval holds more than one number.
    std::optional<CSetItem> Remove(int32_t n);

    /// The part of the interval within the bounds, or nothing when it lies wholly outside.
    /// Check "CSetItem::GetSubSetItem-1": nLowerBound <= nUpperBound.
    std::optional<CSetItem> GetSubSetItem(int32_t nLowerBound, int32_t nUpperBound) const;

    friend bool operator==(const CSetItem&, const CSetItem&) = default;

    int32_t nStartVectorNo = 0;
    int32_t nEndVectorNo = 0;
};
