// Comparison, union, difference, intersection, subset test and the mapping of whole sets between
// members and positions.

#include "sets/Set.h"

#include "base/Assert.h"

#include <algorithm>
#include <optional>

namespace {

/// The intervals with touching neighbours joined: equal members give equal lists.
std::vector<CSetItem> Merged(const std::vector<CSetItem>& items)
{
    std::vector<CSetItem> out;
    for (const CSetItem& item : items) {
        if (!out.empty() && int64_t{item.nStartVectorNo} - 1 <= out.back().nEndVectorNo) {
            out.back().nEndVectorNo = std::max(out.back().nEndVectorNo, item.nEndVectorNo);
        } else {
            out.push_back(item);
        }
    }
    return out;
}

} // namespace

bool CSet::operator==(const CSet& other) const
{
    return Merged(m_Items) == Merged(other.m_Items) && m_VarInteractions == other.m_VarInteractions;
}

bool CSet::IsSubSetOf(const CSet& other) const
{
    const std::vector<CSetItem> theirs = Merged(other.m_Items);
    size_t j = 0;
    for (const CSetItem& item : m_Items) {
        while (j < theirs.size() && theirs[j].nEndVectorNo < item.nStartVectorNo) {
            ++j;
        }
        if (j == theirs.size() || theirs[j].nStartVectorNo > item.nStartVectorNo ||
            theirs[j].nEndVectorNo < item.nEndVectorNo) {
            return false;
        }
    }
    return true;
}

CSet& CSet::operator+=(const CSet& other)
{
    const std::vector<CSetItem> added = other.CopyParseTree();
    std::optional<CBitSet> before;
    if (HasIntSquTerms()) {
        before.emplace(*this);
    }
    InsertSetItems(added);
    if (before) {
        for (const CSetItem& item : added) {
            for (int64_t m = item.nStartVectorNo; m <= item.nEndVectorNo; ++m) {
                if (!before->HasMember(static_cast<int32_t>(m))) {
                    m_VarInteractions.InsertShift(GetIndexFromMember(static_cast<int32_t>(m)));
                }
            }
        }
    }
    return *this;
}

CSet& CSet::operator-=(const CSet& other)
{
    if (IsEmpty()) {
        return *this;
    }
    const std::vector<CSetItem> removed = other.CopyParseTree();
    for (const CSetItem& item : removed) {
        if (IsEmpty()) {
            break;
        }
        // Only the numbers within this set's range can be members.
        const int64_t a = std::max<int64_t>(item.nStartVectorNo, m_Items.front().nStartVectorNo);
        const int64_t b = std::min<int64_t>(item.nEndVectorNo, m_Items.back().nEndVectorNo);
        for (int64_t m = a; m <= b; ++m) {
            Remove(static_cast<int32_t>(m));
        }
    }
    return *this;
}

CSet operator+(const CSet& a, const CSet& b)
{
    CSet result;
    result.Initialize();
    result.SetSetName(a.GetSetName());
    result.SetSetType(a.GetSetType());
    result.SetSpectraFlag(a.GetSpectraFlag());
    result.InsertSetItems(a.CopyParseTree());
    result.InsertSetItems(b.CopyParseTree());
    return result;
}

CSet operator+(const CSet& a, int32_t nVecNo)
{
    VCHECK_EXPR(nVecNo >= 0, "nVecNo >= 0L", "CSet::operator+-4");
    CSet result;
    result.Initialize();
    result.SetSetType(a.GetSetType());
    result.SetSpectraFlag(a.GetSpectraFlag());
    result.SetSetName(a.GetSetName());
    result.InsertSetItems(a.CopyParseTree());
    result.Add(nVecNo);
    return result;
}

CSet operator-(const CSet& a, const CSet& b)
{
    CSet result(a);
    result -= b;
    return result;
}

CSet operator-(const CSet& a, int32_t nVecNo)
{
    VCHECK_EXPR(nVecNo >= 0, "nVecNo >= 0L", "CSet::operator--2");
    CSet result(a);
    result.Remove(nVecNo);
    return result;
}

CSet CSet::Intersection(const CSet& a, const CSet& b)
{
    CSet result;
    result.Initialize();
    size_t i = 0;
    size_t j = 0;
    const std::vector<CSetItem>& x = a.m_Items;
    const std::vector<CSetItem>& y = b.m_Items;
    while (i < x.size() && j < y.size()) {
        const int32_t lo = std::max(x[i].nStartVectorNo, y[j].nStartVectorNo);
        const int32_t hi = std::min(x[i].nEndVectorNo, y[j].nEndVectorNo);
        if (lo <= hi) {
            result.InsertSetItem(CSetItem(lo, hi));
        }
        if (x[i].nEndVectorNo < y[j].nEndVectorNo) {
            ++i;
        } else {
            ++j;
        }
    }
    return result;
}

CSet CSet::MembersToIndices(const CSet& other) const
{
    CSet result;
    result.Initialize();
    int64_t nFirstPos = 1; // position of the current interval's start
    size_t j = 0;
    const std::vector<CSetItem>& theirs = other.m_Items;
    for (const CSetItem& mine : m_Items) {
        while (j < theirs.size() && theirs[j].nEndVectorNo < mine.nStartVectorNo) {
            ++j;
        }
        for (size_t k = j; k < theirs.size() && theirs[k].nStartVectorNo <= mine.nEndVectorNo; ++k) {
            const int64_t lo = std::max(theirs[k].nStartVectorNo, mine.nStartVectorNo);
            const int64_t hi = std::min(theirs[k].nEndVectorNo, mine.nEndVectorNo);
            if (lo <= hi) {
                result.InsertSetItem(CSetItem(static_cast<int32_t>(nFirstPos + lo - mine.nStartVectorNo),
                                              static_cast<int32_t>(nFirstPos + hi - mine.nStartVectorNo)));
            }
        }
        nFirstPos += mine.GetLength();
    }
    return result;
}

CSet CSet::IndicesToMembers(const CSet& indices) const
{
    CSet result;
    result.Initialize();
    const int64_t nSize = CountMembers();
    for (const CSetItem& range : indices.m_Items) {
        const int64_t kLo = std::max<int64_t>(range.nStartVectorNo, 1);
        const int64_t kHi = std::min<int64_t>(range.nEndVectorNo, nSize);
        if (kLo > kHi) {
            continue;
        }
        int64_t nFirstPos = 1;
        for (const CSetItem& mine : m_Items) {
            const int64_t nLastPos = nFirstPos + mine.GetLength() - 1;
            const int64_t lo = std::max(kLo, nFirstPos);
            const int64_t hi = std::min(kHi, nLastPos);
            if (lo <= hi) {
                result.InsertSetItem(CSetItem(static_cast<int32_t>(mine.nStartVectorNo + (lo - nFirstPos)),
                                              static_cast<int32_t>(mine.nStartVectorNo + (hi - nFirstPos))));
            }
            if (nLastPos >= kHi) {
                break;
            }
            nFirstPos = nLastPos + 1;
        }
    }
    return result;
}
