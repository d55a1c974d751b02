// Renumbering sets when vectors are inserted, deleted, reordered, shifted or grouped; sub-sets and
// array forms.

#include "sets/Set.h"

#include "base/Assert.h"

#include <algorithm>
#include <limits>

namespace {

int32_t ClampToInt32(int64_t n)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

/// Ascending numbers to intervals of consecutive runs.
std::vector<CSetItem> RunsOf(const std::vector<int64_t>& sorted)
{
    std::vector<CSetItem> items;
    for (int64_t n : sorted) {
        const int32_t v = static_cast<int32_t>(n);
        if (!items.empty() && int64_t{items.back().nEndVectorNo} + 1 >= n) {
            items.back().nEndVectorNo = std::max(items.back().nEndVectorNo, v);
        } else {
            items.emplace_back(v);
        }
    }
    return items;
}

} // namespace

void CSet::ShiftLeft(int32_t offset)
{
    // Members that fall below 1 leave the set; count them for the term selection.
    int64_t nLeaving = 0;
    for (const CSetItem& item : m_Items) {
        const int64_t lastLeaving = std::min<int64_t>(item.nEndVectorNo, int64_t{offset});
        if (lastLeaving >= item.nStartVectorNo) {
            nLeaving += lastLeaving - item.nStartVectorNo + 1;
        }
    }
    std::vector<CSetItem> kept;
    bool bClamped = false;
    for (const CSetItem& item : m_Items) {
        const int64_t s = int64_t{item.nStartVectorNo} - offset;
        const int64_t e = int64_t{item.nEndVectorNo} - offset;
        if (e < 1) {
            continue;
        }
        const int32_t ns = ClampToInt32(std::max<int64_t>(s, 1));
        const int32_t ne = ClampToInt32(e);
        bClamped = bClamped || ne != e;
        kept.emplace_back(ns, ne);
    }
    m_Items = std::move(kept);
    if (bClamped) {
        MergeSetItems();
    }
    if (HasIntSquTerms() && nLeaving > 0) {
        m_VarInteractions.ShiftLeft(ClampToInt32(nLeaving));
    }
}

void CSet::ShiftRight(int32_t offset)
{
    bool bClamped = false;
    for (CSetItem& item : m_Items) {
        const int64_t s = int64_t{item.nStartVectorNo} + offset;
        const int64_t e = int64_t{item.nEndVectorNo} + offset;
        item.nStartVectorNo = ClampToInt32(s);
        item.nEndVectorNo = ClampToInt32(e);
        bClamped = bClamped || item.nStartVectorNo != s || item.nEndVectorNo != e;
    }
    if (bClamped) {
        MergeSetItems();
    }
    m_VarInteractions.ShiftRight(offset);
}

void CSet::RemoveShift(int32_t AnDelVecNo)
{
    VCHECK(AnDelVecNo > 0, "CSet::RemoveShift-2");
    if (IsEmpty() || GetMax() < AnDelVecNo) {
        return;
    }
    CVarInteractions terms = m_VarInteractions;
    const int32_t nPos = GetIndexFromMember(AnDelVecNo);
    std::vector<CSetItem> parts;
    for (const CSetItem& item : m_Items) {
        const int64_t nBelow = int64_t{AnDelVecNo} - 1;
        if (item.nStartVectorNo <= nBelow) {
            parts.emplace_back(item.nStartVectorNo,
                               ClampToInt32(std::min<int64_t>(item.nEndVectorNo, nBelow)));
        }
        if (item.nEndVectorNo >= int64_t{AnDelVecNo} + 1) {
            parts.emplace_back(
                ClampToInt32(std::max<int64_t>(item.nStartVectorNo, int64_t{AnDelVecNo} + 1) - 1),
                item.nEndVectorNo - 1);
        }
    }
    if (parts.empty()) {
        m_Items.clear();
        m_VarInteractions.RemoveAll();
        return;
    }
    ReplaceMembers(parts);
    if (!terms.IsEmpty()) {
        if (nPos > 0) {
            terms.RemoveShift(nPos);
        }
        m_VarInteractions = std::move(terms);
    }
}

void CSet::RemoveShift(const CBitSet& ArDeleted)
{
    VCHECK(ArDeleted.GetNumSet() > 0, "CSet::RemoveShift-1");
    if (IsEmpty()) {
        return;
    }
    CVarInteractions terms = m_VarInteractions;
    const int32_t nMax = GetMax();
    CBitSet newMembers = nMax >= 1 ? CBitSet(1, nMax) : CBitSet();
    int32_t r = 0;    // deleted members met so far
    int32_t d = 0;    // deleted non-members met so far
    int32_t nPos = 0; // position of i in the unchanged set when i is a member
    size_t k = 0;     // interval that may hold i
    for (int64_t i = 1; i <= nMax; ++i) {
        while (k < m_Items.size() && m_Items[k].nEndVectorNo < i) {
            ++k;
        }
        const bool bMember = k < m_Items.size() && m_Items[k].nStartVectorNo <= i;
        const bool bDeleted = ArDeleted.HasMember(static_cast<int32_t>(i));
        if (bMember) {
            ++nPos;
        }
        if (bMember && bDeleted) {
            if (!terms.IsEmpty()) {
                terms.RemoveShift(nPos - r);
            }
            ++r;
        } else if (bMember) {
            newMembers.Set(static_cast<int32_t>(i - r - d));
        } else if (bDeleted) {
            ++d;
        }
    }
    *this = newMembers;
    m_VarInteractions = std::move(terms);
}

void CSet::InsertShift(int32_t AnInsVecNo)
{
    VCHECK(AnInsVecNo > 0, "CSet::InsertShift-1");
    if (IsEmpty() || GetMax() < AnInsVecNo) {
        return;
    }
    CVarInteractions terms = m_VarInteractions;
    std::vector<CSetItem> parts;
    for (const CSetItem& item : m_Items) {
        const int64_t nBelow = int64_t{AnInsVecNo} - 1;
        if (item.nStartVectorNo <= nBelow) {
            parts.emplace_back(item.nStartVectorNo,
                               ClampToInt32(std::min<int64_t>(item.nEndVectorNo, nBelow)));
        }
        if (item.nEndVectorNo >= AnInsVecNo) {
            parts.emplace_back(ClampToInt32(int64_t{std::max(item.nStartVectorNo, AnInsVecNo)} + 1),
                               ClampToInt32(int64_t{item.nEndVectorNo} + 1));
        }
    }
    ReplaceMembers(parts);
    m_VarInteractions = std::move(terms);
}

void CSet::Remap(const std::vector<uint32_t>& radwMap)
{
    if (IsEmpty()) {
        return;
    }
    const int64_t nUpperBound = static_cast<int64_t>(radwMap.size()) - 1;
    VCHECK_EXPR((int64_t{GetMin()} - 1) >= 0, "( GetMin() - 1 ) >= 0", "CSet::Remap-1");
    VCHECK_EXPR((int64_t{GetMax()} - 1) <= nUpperBound, "( GetMax() - 1 ) <= radwMap.GetUpperBound()",
                "CSet::Remap-2");
    std::vector<int64_t> positions;
    for (size_t i = 0; i < radwMap.size(); ++i) {
        const uint32_t m = radwMap[i];
        if (m <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) &&
            HasMember(static_cast<int32_t>(m)) &&
            i + 1 <= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            positions.push_back(static_cast<int64_t>(i) + 1);
        }
    }
    ReplaceMembers(RunsOf(positions));
}

void CSet::RemapForward(const std::vector<uint32_t>& radwMap)
{
    if (IsEmpty()) {
        return;
    }
    VCHECK_EXPR((int64_t{GetMin()} - 1) >= 0, "( GetMin() - 1 ) >= 0", "CSet::RemapForward-1");
    VCHECK_EXPR(int64_t{GetMax()} <= static_cast<int64_t>(radwMap.size()), "GetMax() <= radwMap.GetSize()",
                "CSet::RemapForward-2");
    std::vector<int64_t> targets;
    for (const CSetItem& item : m_Items) {
        const int64_t lo = std::max<int64_t>(item.nStartVectorNo, 1);
        const int64_t hi = std::min<int64_t>(item.nEndVectorNo, static_cast<int64_t>(radwMap.size()));
        for (int64_t m = lo; m <= hi; ++m) {
            const uint32_t v = radwMap[static_cast<size_t>(m - 1)];
            if (v <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
                targets.push_back(v);
            }
        }
    }
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    ReplaceMembers(RunsOf(targets));
}

void CSet::Segmentize(const CSet& segments, int32_t AnSegmentSize)
{
    VCHECK(AnSegmentSize >= 2, "CSet::Segmentize-1");
    if (IsEmpty()) {
        return;
    }
    const int32_t nGroup = std::max(AnSegmentSize, 1);
    const int32_t nMax = GetMax();
    CBitSet bits = nMax >= 1 ? CBitSet(1, nMax) : CBitSet();
    bits = *this;
    int32_t nCount = 0;
    int32_t nHead = 0;
    for (const CSetItem& item : segments.GetItems()) {
        for (int64_t m = item.nStartVectorNo; m <= item.nEndVectorNo; ++m) {
            nCount = nCount % nGroup + 1;
            if (nCount == 1) {
                nHead = static_cast<int32_t>(m);
            } else if (bits.HasMember(static_cast<int32_t>(m))) {
                bits.Reset(static_cast<int32_t>(m));
                bits.Set(nHead);
            }
        }
    }
    *this = bits;
}

CSet CSet::GetSubSet(int32_t nLower, int32_t nUpper) const
{
    CSet sub;
    sub.Initialize();
    sub.SetSetType(m_nSetType);
    sub.SetSpectraFlag(m_nSpectraFlag);
    for (const CSetItem& item : m_Items) {
        if (std::optional<CSetItem> part = item.GetSubSetItem(nLower, nUpper)) {
            sub.InsertSetItem(*part);
        }
    }
    if (HasIntSquTerms() && !sub.IsEmpty()) {
        const int32_t nFirst = GetIndexFromMember(sub.GetMin());
        const int32_t nLast = GetIndexFromMember(sub.GetMax());
        CVarInteractions terms = m_VarInteractions.GetSubSet(nFirst, nLast);
        // Count the positions in the sub-set, whose first member is this set's nFirst-th.
        if (nFirst > 1 && !terms.IsEmpty()) {
            terms.ShiftLeft(nFirst - 1);
        }
        sub.m_VarInteractions = std::move(terms);
    }
    return sub;
}

void CSet::Set2Array(int32_t nOffset, std::vector<int32_t>& anArray) const
{
    if (!IsEmpty()) {
        const int64_t nArrayMin = int64_t{GetMin()} - nOffset;
        const int64_t nArrayMax = int64_t{GetMax()} - nOffset;
        VCHECK_EXPR(nArrayMin >= 0, "nArrayMin >= 0", "CResAoE2LCalc::Set2Array,2");
        VCHECK_EXPR(nArrayMax < static_cast<int64_t>(anArray.size()), "nArrayMax < panArray->GetSize()",
                    "CResAoE2LCalc::Set2Array,3");
    }
    std::fill(anArray.begin(), anArray.end(), 0);
    for (const CSetItem& item : m_Items) {
        for (int64_t m = item.nStartVectorNo; m <= item.nEndVectorNo; ++m) {
            const int64_t idx = m - nOffset;
            if (idx >= 0 && idx < static_cast<int64_t>(anArray.size())) {
                anArray[static_cast<size_t>(idx)] = 1;
            }
        }
    }
}

void CSet::FillArray(std::vector<int32_t>& anArray) const
{
    anArray.clear();
    anArray.reserve(static_cast<size_t>(GetSize()));
    for (const CSetItem& item : m_Items) {
        for (int64_t m = item.nStartVectorNo; m <= item.nEndVectorNo; ++m) {
            anArray.push_back(static_cast<int32_t>(m));
        }
    }
}
