/*
 * Keeps a set of numbers as a list of intervals in ascending order, together with a selection of
 * terms that refers to members by their 1-based position and not by their number. Whatever
 * replaces the members empties that selection, while Add, AddInterval and Remove shift its
 * positions so that each surviving term keeps its members. Changes go through InsertSetItem and
 * MergeSetItems, which keep the order that the queries, the iteration and the position lookups
 * depend on. Failed checks are reported and the code then goes on, so later steps still have to
 * cope with the values that failed.
 */
#include "sets/Set.h"

#include "base/Assert.h"
#include "sets/InteractionTermSet.h"

#include <algorithm>
#include <limits>

namespace {

// Limits a 64-bit count to the 32-bit range, so a very large set reports the largest 32-bit value
// instead of wrapping to a negative one.
int32_t Saturate(int64_t n)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

// --- construction and assignment ---

CSet::CSet() = default;

CSet::CSet(const CSet& other) : CSet()
{
    *this = other;
}

CSet::CSet(CSet&& other) noexcept = default;

CSet::CSet(const CBitSet& bits) : CSet()
{
    *this = bits;
}

CSet::CSet(std::string_view sSrcInterval) : CSet()
{
    VCHECK_EXPR(IsValid(sSrcInterval), "IsValid( sSrcInterval )", "CSet::CSet-1");
    BuildParseTree(sSrcInterval);
}

CSet::CSet(int32_t nStartVecNo, int32_t nEndVecNo) : CSet()
{
    SetInterval(nStartVecNo, nEndVecNo);
}

CSet::CSet(int32_t nEveryVecNo, int32_t nFromVecNo, int32_t nMaxVecNo) : CSet()
{
    SetInterval(nEveryVecNo, nFromVecNo, nMaxVecNo);
}

CSet::~CSet() = default;

CSet& CSet::operator=(const CSet& other)
{
    if (this == &other) {
        return *this;
    }
    m_Items = other.m_Items;
    m_nSetType = other.m_nSetType;
    m_nSpectraFlag = other.m_nSpectraFlag;
    m_sName = other.m_sName;
    // The terms hold positions in the list just copied, so they must come from the same source as
    // the members. Terms left over from the old members would silently point at different numbers.
    if (other.HasIntSquTerms()) {
        m_VarInteractions = other.m_VarInteractions;
    } else {
        m_VarInteractions.RemoveAll();
    }
    return *this;
}

CSet& CSet::operator=(CSet&& other) noexcept = default;

CSet& CSet::operator=(const CBitSet& bits)
{
    m_Items.clear();
    int32_t pos = bits.GetFirst();
    // GetNextSetItem fills in one run of set bits and moves pos on to the next run; a pos of 0
    // ends the loop. The runs arrive in order, so they can be appended without merging.
    while (pos != 0) {
        CSetItem item;
        bits.GetNextSetItem(item, pos);
        m_Items.push_back(item);
    }
    m_VarInteractions.RemoveAll();
    return *this;
}

CSet& CSet::operator=(std::string_view sSrcInterval)
{
    VCHECK_EXPR(IsValid(sSrcInterval), "IsValid( sSrcInterval )", "CSet::operator=-2");
    BuildParseTree(sSrcInterval);
    m_VarInteractions.RemoveAll();
    return *this;
}

void CSet::SetInterval(std::string_view sInterval)
{
    VCHECK_EXPR(IsValid(sInterval), "IsValid( sInterval )", "CSet::SetInterval-1");
    m_Items.clear();
    m_VarInteractions.RemoveAll();
    BuildParseTree(sInterval);
}

bool CSet::SetStoredInterval(std::string_view sInterval)
{
    // The text is tested before anything is cleared, so a rejected text leaves both members and
    // terms untouched. This is a plain test and not a reported check, because the caller acts on
    // the result.
    if (!IsValidStoredText(sInterval))
        return false;
    m_Items.clear();
    m_VarInteractions.RemoveAll();
    BuildParseTree(sInterval);
    return true;
}

void CSet::SetInterval(int32_t nStartVecNo, int32_t nEndVecNo)
{
    VCHECK(nStartVecNo >= 0, "CSet::SetInterval-6");
    VCHECK(nEndVecNo >= 0, "CSet::SetInterval-7");
    VCHECK(nStartVecNo <= nEndVecNo, "CSet::SetInterval-8");
    m_Items.clear();
    m_Items.emplace_back(nStartVecNo, nEndVecNo);
    m_VarInteractions.RemoveAll();
}

void CSet::SetInterval(int32_t nEveryVecNo, int32_t nFromVecNo, int32_t nMaxVecNo)
{
    VCHECK(nEveryVecNo >= 2, "CSet::SetInterval-10");
    VCHECK(nFromVecNo >= 0, "CSet::SetInterval-11");
    VCHECK(nFromVecNo <= nMaxVecNo, "CSet::SetInterval-12");
    VCHECK(nEveryVecNo <= nMaxVecNo, "CSet::SetInterval-13");
    m_Items.clear();
    m_VarInteractions.RemoveAll();
    if (nEveryVecNo < 1) {
        // No usable step: the first number alone.
        if (nFromVecNo <= nMaxVecNo) {
            m_Items.emplace_back(nFromVecNo);
        }
        return;
    }
    // The counter is 64 bits wide because the last addition may pass the largest 32-bit number
    // before the comparison ends the loop. Step 3 from 2 up to 10 gives 2, 5 and 8. A start above
    // the maximum gives an empty set.
    for (int64_t n = nFromVecNo; n <= nMaxVecNo; n += nEveryVecNo) {
        // InsertSetItem joins touching numbers. Steps of 2 or more leave gaps, so each number
        // stays an interval of its own, but a step of 1, reported above and still carried out,
        // ends as a single interval: 2 to 5 becomes 2-5.
        InsertSetItem(CSetItem(static_cast<int32_t>(n)));
    }
}

// Finds each run of passing indices and stores it as one interval, moved up by 1 to count from 1.
// With five objects of which 0, 1 and 4 pass, the result is 1-2,5. The index that ends a run is
// tested again by the outer loop, so passes must give the same answer when asked twice.
void CSet::SetIntervalWhere(int32_t nCount, const std::function<bool(int32_t)>& passes)
{
    m_Items.clear();
    m_VarInteractions.RemoveAll();
    int32_t i = 0;
    while (i < nCount) {
        if (!passes(i)) {
            ++i;
            continue;
        }
        const int32_t first = i;
        while (i + 1 < nCount && passes(i + 1)) {
            ++i;
        }
        InsertSetItem(CSetItem(first + 1, i + 1));
        ++i;
    }
}

void CSet::SetSetType(int32_t nType)
{
    // The type is stored before it is examined, so an unknown number is kept as the type even
    // though it is reported and the name is emptied. User types return early and keep the name
    // they have.
    m_nSetType = nType;
    if (IsUserSetType(nType)) {
        return;
    }
    if (!IsKnownSetType(nType)) {
        VCHECK_EXPR(false, "FALSE", "CSet::SetSetType-1");
        // The string table has no entry 0 either.
        VCHECK_EXPR(false, "FALSE", "GetStr()-1");
        m_sName.clear();
        return;
    }
    m_sName = SetTypeDisplayName(nType);
}

// --- queries ---

int64_t CSet::CountMembers() const
{
    int64_t n = 0;
    for (const CSetItem& item : m_Items) {
        n += item.GetLength();
    }
    return n;
}

int32_t CSet::GetSize(bool bWithTerms) const
{
    int64_t n = CountMembers();
    if (bWithTerms) {
        n += m_VarInteractions.GetNumSelected();
    }
    return Saturate(n);
}

int32_t CSet::GetMin() const
{
    if (!VCHECK_EXPR(!IsEmpty(), "!IsEmpty()", "CSet::GetMin-1")) {
        return 0;
    }
    return m_Items.front().nStartVectorNo;
}

int32_t CSet::GetMax() const
{
    if (!VCHECK_EXPR(!IsEmpty(), "!IsEmpty()", "CSet::GetMax-1")) {
        return 0;
    }
    // The end of the last interval is the maximum only because the intervals ascend and do not
    // overlap.
    return m_Items.back().nEndVectorNo;
}

bool CSet::HasMember(int32_t n) const
{
    // The intervals are ascending by start and do not overlap.
    auto it = std::upper_bound(m_Items.begin(), m_Items.end(), n,
                               [](int32_t v, const CSetItem& item) { return v < item.nStartVectorNo; });
    // The search gives the first interval that starts above n, so only the one before it can hold
    // n. In 1-10,15 the number 12 leads to 15, and the step back to 1-10 shows that it is no
    // member. If the search stops at the first interval, n lies below all members.
    if (it == m_Items.begin()) {
        return false;
    }
    --it;
    return it->Contains(n);
}

// Counts stored intervals, not gaps. AddInterval may leave two touching intervals apart, so 1-3
// followed by 4-5 gives 4 here although the numbers are consecutive.
int32_t CSet::GetIntervalKind() const
{
    if (m_Items.empty()) {
        return 1;
    }
    if (m_Items.size() > 1) {
        return 4;
    }
    return m_Items.front().nStartVectorNo == m_Items.front().nEndVectorNo ? 2 : 3;
}

// Sums the lengths of the intervals below n and adds the offset within its own. In 1-10,15 the
// number 15 has position 10 + 0 + 1 = 11, while 12 falls into the gap and gives 0. Add and Remove
// use this to tell the term selection which position moved.
int32_t CSet::GetIndexFromMember(int32_t n) const
{
    int64_t count = 0;
    for (const CSetItem& item : m_Items) {
        if (n < item.nStartVectorNo) {
            return 0;
        }
        if (n <= item.nEndVectorNo) {
            return Saturate(count + (int64_t{n} - item.nStartVectorNo) + 1);
        }
        count += item.GetLength();
    }
    return 0;
}

// The inverse of GetIndexFromMember: whole intervals are subtracted until the rest falls inside
// one. In 1-10,15 position 11 leaves 1 after the first interval and gives 15. The result 0 for a
// position past the end is not distinct from a member 0.
int32_t CSet::GetMemberFromIndex(int32_t nIndex) const
{
    if (!VCHECK(nIndex >= 1, "CSet::GetMemberFromIndex-1")) {
        return m_Items.empty() ? 0 : m_Items.back().nEndVectorNo;
    }
    int64_t remaining = nIndex;
    for (const CSetItem& item : m_Items) {
        if (remaining <= item.GetLength()) {
            return static_cast<int32_t>(item.nStartVectorNo + remaining - 1);
        }
        remaining -= item.GetLength();
    }
    return 0;
}

// --- iteration ---

SETPOS CSet::GetHeadPosition() const
{
    if (m_Items.empty()) {
        return SETPOS{};
    }
    return SETPOS{1, m_Items.front().nStartVectorNo};
}

SETPOS CSet::GetTailPosition() const
{
    if (m_Items.empty()) {
        return SETPOS{};
    }
    return SETPOS{static_cast<int32_t>(m_Items.size()), m_Items.back().nEndVectorNo};
}

// Only the interval number is compared with the list; the stored number is returned as it stands.
// A position is therefore meaningful only until the set changes.
int32_t CSet::GetAt(const SETPOS& pos) const
{
    if (pos.IsNull() || pos.nPos < 1 || static_cast<size_t>(pos.nPos) > m_Items.size()) {
        return 0;
    }
    return pos.nVecNo;
}

// A position pairs a 1-based interval number with a member. In 1-3,7 the position (1, 3) returns 3
// and moves to (2, 7); after 7 it becomes the end position. Because 0 can itself be a member, a
// loop has to test the position and not the returned number.
int32_t CSet::GetNext(SETPOS& pos) const
{
    if (pos.IsNull()) {
        return 0;
    }
    if (pos.nPos < 1 || static_cast<size_t>(pos.nPos) > m_Items.size()) {
        pos = SETPOS{};
        return 0;
    }
    const int32_t n = pos.nVecNo;
    const CSetItem& item = m_Items[static_cast<size_t>(pos.nPos - 1)];
    if (n < item.nEndVectorNo) {
        pos.nVecNo = n + 1;
    } else if (static_cast<size_t>(pos.nPos) < m_Items.size()) {
        // nPos counts from 1, so used as a vector index it already names the following interval;
        // it must be read before nPos is raised.
        pos.nVecNo = m_Items[static_cast<size_t>(pos.nPos)].nStartVectorNo;
        ++pos.nPos;
    } else {
        pos = SETPOS{};
    }
    return n;
}

// Mirror of GetNext: it walks down within an interval, then goes to the end of the one before, and
// turns into the end position after the smallest member.
int32_t CSet::GetPrev(SETPOS& pos) const
{
    if (pos.IsNull()) {
        return 0;
    }
    if (pos.nPos < 1 || static_cast<size_t>(pos.nPos) > m_Items.size()) {
        pos = SETPOS{};
        return 0;
    }
    const int32_t n = pos.nVecNo;
    const CSetItem& item = m_Items[static_cast<size_t>(pos.nPos - 1)];
    if (n > item.nStartVectorNo) {
        pos.nVecNo = n - 1;
    } else if (pos.nPos > 1) {
        --pos.nPos;
        pos.nVecNo = m_Items[static_cast<size_t>(pos.nPos - 1)].nEndVectorNo;
    } else {
        pos = SETPOS{};
    }
    return n;
}

// --- changes ---

void CSet::Add(int32_t nVecNo)
{
    VCHECK(nVecNo >= 0, "CSet::Add-1");
    const int64_t n = nVecNo;
    // Must run after the number is in the list, since it looks up the new position. Adding 5 to
    // 1-3,7 puts 5 at position 4 and moves 7 from 4 to 5, and terms that use 7 have to follow.
    auto shift = [this, nVecNo] {
        if (HasIntSquTerms()) {
            m_VarInteractions.InsertShift(GetIndexFromMember(nVecNo));
        }
    };
    // The items are in order and apart: those that end more than one below n come first, and the
    // first of the others is the one n joins, extends or goes before.
    const auto it = std::partition_point(m_Items.begin(), m_Items.end(), [n](const CSetItem& item) {
        return n > int64_t{item.nEndVectorNo} + 1;
    });
    if (it == m_Items.end()) {
        // The new largest member: no position moves.
        m_Items.emplace_back(nVecNo);
        return;
    }
    const int64_t s = it->nStartVectorNo;
    const int64_t e = it->nEndVectorNo;
    if (s <= n && n <= e) {
        return;
    }
    if (n == s - 1) {
        it->nStartVectorNo = nVecNo;
        MergeSetItems();
    } else if (n == e + 1) {
        it->nEndVectorNo = nVecNo;
        // Growing upwards can close the gap to the next interval: adding 5 to 1-4,6 gives 1-5,6,
        // which merges to 1-6.
        if (it + 1 != m_Items.end()) {
            MergeSetItems();
        }
    } else {
        m_Items.insert(it, CSetItem(nVecNo));
        MergeSetItems();
    }
    shift();
}

void CSet::AddInterval(int32_t nStartVecNo, int32_t nEndVecNo)
{
    VCHECK(nStartVecNo >= 0, "CSet::AddInterval-2");
    VCHECK(nEndVecNo >= 0, "CSet::AddInterval-3");
    VCHECK(nStartVecNo <= nEndVecNo, "CSet::AddInterval-4");
    const CSetItem added(nStartVecNo, nEndVecNo);
    const int32_t a = added.nStartVectorNo;
    const int32_t b = added.nEndVectorNo;
    if (m_Items.empty()) {
        m_Items.push_back(added);
        return;
    }
    // Once the intervals are merged, old and new members can no longer be told apart, so the old
    // ones are noted first. The copy is made only when there are terms to shift.
    std::optional<CBitSet> before;
    if (HasIntSquTerms()) {
        before.emplace(*this);
    }
    auto shiftNew = [&] {
        if (!before) {
            return;
        }
        // Going upwards matters: when v is handled, all smaller members are already counted, so
        // its final position is the right place to insert. Adding 4-6 to 1-5,8 shifts only for 6,
        // at position 6, and 8 moves from 6 to 7.
        for (int64_t v = a; v <= b; ++v) {
            if (!before->HasMember(static_cast<int32_t>(v))) {
                m_VarInteractions.InsertShift(GetIndexFromMember(static_cast<int32_t>(v)));
            }
        }
    };
    for (size_t i = 0; i < m_Items.size(); ++i) {
        CSetItem& item = m_Items[i];
        const bool aIn = item.Contains(a);
        const bool bIn = item.Contains(b);
        if (aIn && bIn) {
            return;
        }
        if (bIn && a < item.nStartVectorNo) {
            item.nStartVectorNo = a;
            MergeSetItems();
            shiftNew();
            return;
        }
        if (aIn && b > item.nEndVectorNo) {
            item.nEndVectorNo = b;
            if (i + 1 < m_Items.size()) {
                MergeSetItems();
            }
            shiftNew();
            return;
        }
        if (item.nEndVectorNo < a) {
            continue;
        }
        // Reached when the new interval begins before this one and does not end in it, or covers
        // it whole. Inserting in front keeps the start order, and the merge absorbs every interval
        // that the new one covers or touches.
        m_Items.insert(m_Items.begin() + static_cast<ptrdiff_t>(i), added);
        MergeSetItems();
        shiftNew();
        return;
    }
    // Appended without merging: an interval that starts right after the last one stays apart.
    m_Items.push_back(added);
}

void CSet::Remove(int32_t n)
{
    auto it =
        std::find_if(m_Items.begin(), m_Items.end(), [n](const CSetItem& item) { return item.Contains(n); });
    if (it == m_Items.end()) {
        return;
    }
    // The position has to be taken while n is still a member; after the removal the lookup would
    // return 0.
    const int32_t nPos = GetIndexFromMember(n);
    if (it->nStartVectorNo == it->nEndVectorNo) {
        m_Items.erase(it);
    } else if (std::optional<CSetItem> upper = it->Remove(n)) {
        InsertSetItem(*upper);
    }
    if (HasIntSquTerms()) {
        m_VarInteractions.RemoveShift(nPos);
    }
}

CSet& CSet::operator+=(int32_t nVecNo)
{
    VCHECK_EXPR(nVecNo >= 0, "nVecNo >= 0L", "CSet::operator+=-4");
    Add(nVecNo);
    return *this;
}

CSet& CSet::operator-=(int32_t nVecNo)
{
    VCHECK_EXPR(nVecNo >= 0, "nVecNo >= 0L", "CSet::operator-=-1");
    Remove(nVecNo);
    return *this;
}

// --- interval list ---

void CSet::InsertSetItem(const CSetItem& item)
{
    auto it = std::find_if(m_Items.begin(), m_Items.end(),
                           [&](const CSetItem& x) { return x.nStartVectorNo >= item.nStartVectorNo; });
    if (it != m_Items.end()) {
        m_Items.insert(it, item);
        MergeSetItems();
        return;
    }
    // An item that starts after all others can meet only the last interval, so that one comparison
    // decides whether a merge is needed. The sum is 64 bits wide so that an end at the largest
    // 32-bit number does not overflow.
    const bool bTouches = !m_Items.empty() && int64_t{m_Items.back().nEndVectorNo} + 1 >= item.nStartVectorNo;
    m_Items.push_back(item);
    if (bTouches) {
        MergeSetItems();
    }
}

void CSet::InsertSetItems(const std::vector<CSetItem>& items)
{
    for (const CSetItem& item : items) {
        InsertSetItem(item);
    }
}

// Compacts the list in place in one pass and requires ascending starts. The list 1-3,2-5,6,9
// becomes 1-6,9: touching intervals join as well as overlapping ones. The larger end is kept
// because an interval may lie wholly inside the one before, as 2-3 does in 1-10.
void CSet::MergeSetItems()
{
    if (m_Items.size() < 2) {
        return;
    }
    size_t cur = 0;
    for (size_t i = 1; i < m_Items.size(); ++i) {
        CSetItem& current = m_Items[cur];
        const CSetItem& next = m_Items[i];
        if (int64_t{next.nStartVectorNo} - 1 <= current.nEndVectorNo) {
            current.nEndVectorNo = std::max(current.nEndVectorNo, next.nEndVectorNo);
        } else {
            m_Items[++cur] = next;
        }
    }
    m_Items.resize(cur + 1);
}

// The argument must not be this set's own interval list, which is cleared before the argument is
// read.
void CSet::ReplaceMembers(const std::vector<CSetItem>& items)
{
    m_Items.clear();
    m_VarInteractions.RemoveAll();
    InsertSetItems(items);
}

// --- set types ---

bool CSet::IsVariableSet() const
{
    VCHECK_EXPR(m_nSetType != SET_ANY, "nSetType != SET_ANY", "CSet::IsVariableSet-1");
    // Negated in 64 bits, since the smallest 32-bit number has no positive 32-bit counterpart.
    const int64_t t = m_nSetType < 0 ? -int64_t{m_nSetType} : m_nSetType;
    return t >= 1 && t <= 20;
}

bool CSet::IsSampleSet() const
{
    VCHECK_EXPR(m_nSetType != SET_ANY, "nSetType != SET_ANY", "CSet::IsSampleSet-1");
    const int64_t t = m_nSetType < 0 ? -int64_t{m_nSetType} : m_nSetType;
    return t >= 21 && t <= 37;
}

bool CSet::IsAllPriSecSet() const
{
    return m_nSetType == SET_ALLPRIVARS || m_nSetType == SET_ALLSECVARS || m_nSetType == SET_ALLPRISAMS ||
           m_nSetType == SET_ALLSECSAMS;
}

bool CSet::IsPriVarSet() const
{
    return m_nSetType == SET_ANYPRIVARS || m_nSetType == SET_ALLPRIVARS;
}

bool CSet::IsSecVarSet() const
{
    return m_nSetType == SET_ANYSECVARS || m_nSetType == SET_ALLSECVARS;
}

bool CSet::IsHidden() const
{
    return m_sName.size() > 1 && m_sName.front() == '$' && m_sName.back() == '$';
}

bool CSet::IsSameSet(const CSet& other) const
{
    if (IsPredefined()) {
        return other.IsPredefined() && other.m_nSetType == m_nSetType;
    }
    return !other.IsPredefined() && other.m_sName == m_sName;
}

// --- term selection ---

void CSet::GetIntSquTerms(CInteractionTermSet* pTerms) const
{
    if (!VCHECK_EXPR(pTerms != nullptr, "ApTerms != NULL", "CSet::GetIntSquTerms-1")) {
        return;
    }
    // The size is taken without the selected terms, because it stands for the number of main
    // variables that the term positions count over.
    m_VarInteractions.ReadSelectedInteractions(GetSize(), pTerms);
}

// The members stay as they are, so the term set should be built over the same members in the same
// order.
void CSet::SetIntSquTerms(const CInteractionTermSet& terms)
{
    m_VarInteractions.WriteSelectedInteractions(terms);
}
