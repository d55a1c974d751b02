#pragma once
// A bit set over a fixed range of vector numbers, with a count of set bits and the smallest and
// largest set number, which every change keeps. Membership and Set cost constant time, and so do
// the count, the first number and the kind of runs; Reset costs the way to the next set number
// when it clears the first or last one. A walk and ResetAll cover only the numbers from the first
// to the last set one, so an empty or small selection of a long range costs next to nothing. The
// walk and the conversion to CSet use 0 as their end mark, so they serve ranges of numbers 1 and
// above.

#include "sets/SetItem.h"

#include <cstdint>
#include <vector>

class CSet;

class CBitSet {
public:
    /// Range 1 to 2, nothing set.
    CBitSet();
    /// Range AnMin to AnMax, nothing set. Checks "CBitSet::CBitSet-1" (AnMin >= 0),
    /// "CBitSet::CBitSet-2" (AnMax >= 0), "CBitSet::CBitSet-3" (AnMin <= AnMax).
    CBitSet(int32_t AnMin, int32_t AnMax);
    /// The other's range and bits.
    CBitSet(const CBitSet& other);
    /// Range from the set's smallest to its largest member (1 to 2 for an empty set); the
    /// members are set.
    explicit CBitSet(const CSet& set);
    ~CBitSet() = default;

    /// Clears all bits, then sets every number of this range that the other has set. The range
    /// stays.
    CBitSet& operator=(const CBitSet& other);
    /// Clears all bits, then sets every member of the set that lies in the range.
    CBitSet& operator=(const CSet& set);
    /// Clears the bit of every member of the set that lies in the range.
    CBitSet& operator-=(const CSet& set);

    /// Sets n's bit. Check "CBitSet::Set-1": n inside the range; outside it nothing changes.
    void Set(int32_t n);
    /// Clears n's bit. Check "CBitSet::Reset-1": n inside the range; outside it nothing changes.
    /// Clearing the first (last) set number looks for the next one above (below) it.
    void Reset(int32_t n);
    /// True when n lies in the range and its bit is set.
    bool HasMember(int32_t n) const;
    int32_t GetNumSet() const { return m_nNumSet; }
    int32_t GetMin() const { return m_nMin; }
    int32_t GetMax() const { return m_nMax; }

    /// Sets every number of the range.
    void SetAll();
    /// A new range with nothing set (no checks; a reversed range holds nothing).
    void SetRange(int32_t nMin, int32_t nMax);
    /// Clears every bit (the words from the first to the last set number).
    void ResetAll();

    /// 1 nothing set; 2 one run of one number; 3 one run of several numbers; 4 more than one run.
    int32_t GetIntervalKind() const;
    /// The smallest set number; 0 when nothing is set.
    int32_t GetFirst() const { return m_nNumSet > 0 ? m_nFirst : 0; }
    /// The largest set number; 0 when nothing is set.
    int32_t GetLast() const { return m_nNumSet > 0 ? m_nLast : 0; }
    /// Fills `interval` with the run of set numbers that starts at ArPos and moves ArPos to the
    /// next set number, or to 0 past the range. Check "CBitSet::GetNextSetItem-1": ArPos != 0.
    void GetNextSetItem(CSetItem& interval, int32_t& ArPos) const;
    /// (1, smallest set number), or the end position when nothing is set.
    SETPOS GetHeadPosition() const;
    /// The number at the position; the position moves to the next set number or to the end.
    /// Check "CBitSet::GetNext-1": the position is not the end.
    int32_t GetNext(SETPOS& ArPos) const;

private:
    bool TestBit(int32_t n) const;
    /// Every number from the first to the last set one is set (false when nothing is set).
    bool IsOneRun() const { return m_nNumSet > 0 && int64_t{m_nLast} - m_nFirst + 1 == m_nNumSet; }
    /// The next set number at or above n, or m_nMax + 1 when there is none.
    int64_t FindSet(int64_t n) const;
    /// The largest set number at or below n, or m_nMin - 1 when there is none.
    int64_t FindSetBelow(int64_t n) const;
    /// The next clear number at or above n, or m_nMax + 1 when every number up to m_nMax is set.
    int64_t FindClear(int64_t n) const;

    std::vector<uint32_t> m_Bits;
    int32_t m_nMin = 1;
    int32_t m_nMax = 2;
    int32_t m_nNumSet = 0;
    /// The smallest and largest set number while m_nNumSet > 0.
    int32_t m_nFirst = 0;
    int32_t m_nLast = 0;
};
