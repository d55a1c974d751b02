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
    if (IsEmpty() || other.IsEmpty()) {
        return *this;
    }
    if (HasIntSquTerms()) {
        // The terms follow each removed member; from the highest position down, each removal
        // leaves the positions below it as they were.
        const CSet gone = MembersToIndices(Intersection(*this, other));
        for (auto it = gone.m_Items.rbegin(); it != gone.m_Items.rend(); ++it) {
            for (int64_t p = it->nEndVectorNo; p >= it->nStartVectorNo; --p) {
                m_VarInteractions.RemoveShift(static_cast<int32_t>(p));
            }
        }
    }
    // Interval by interval: each of this set's intervals minus the removed intervals it meets.
    const std::vector<CSetItem> cut = Merged(other.m_Items);
    std::vector<CSetItem> kept;
    kept.reserve(m_Items.size());
    size_t j = 0;
    for (const CSetItem& item : m_Items) {
        int64_t lo = item.nStartVectorNo;
        const int64_t hi = item.nEndVectorNo;
        while (j < cut.size() && cut[j].nEndVectorNo < lo) {
            ++j;
        }
        // cut[j] is the first removed interval that ends at lo or later; it may reach the next item.
        for (size_t k = j; k < cut.size() && cut[k].nStartVectorNo <= hi && lo <= hi; ++k) {
            if (cut[k].nStartVectorNo > lo) {
                kept.emplace_back(static_cast<int32_t>(lo), cut[k].nStartVectorNo - 1);
            }
            lo = std::max<int64_t>(lo, int64_t{cut[k].nEndVectorNo} + 1);
        }
        if (lo <= hi) {
            kept.emplace_back(static_cast<int32_t>(lo), static_cast<int32_t>(hi));
        }
    }
    m_Items = std::move(kept);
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
