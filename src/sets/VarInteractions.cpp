/*
 * Keeps a selection of interaction and square terms as one flat array of variable positions, in
 * which a 0 closes each term: {1,2,0,3,3,0} holds the interaction of 1 and 2 and the square of 3.
 * Real entries are therefore 1 or more, and code that rewrites them must not produce a 0. Methods
 * that drop or renumber terms pass the array through a common filter, which hands them one whole
 * term at a time. A separate bit set holds the variables the selection refers to; it is used when
 * the array is converted to and from a CInteractionTermSet, whose words count variables from 0
 * within that subset.
 */
#include "sets/VarInteractions.h"

#include "base/Assert.h"
#include "platform/Archive.h"
#include "sets/InteractionTermSet.h"
#include "sets/Set.h"
#include "sets/VarWord.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr uint32_t kMaxPosition = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

/// Walks the array term by term and builds a new one of the terms that `keep` accepts; `keep`
/// gets the term's entries without the closing 0 and may rewrite them. Entries after the last 0
/// belong to no complete term and are dropped.
template <class Keep>
std::vector<uint32_t> FilterTerms(const std::vector<uint32_t>& in, Keep keep)
{
    std::vector<uint32_t> out;
    out.reserve(in.size());
    std::vector<uint32_t> term;
    for (uint32_t v : in) {
        if (v != 0) {
            term.push_back(v);
            continue;
        }
        // The same vector is handed to `keep` and then copied, so its edits reach the output. A
        // rejected term vanishes with its 0, and a half-rewritten one does no harm. A lone 0
        // arrives as an empty term.
        if (keep(term)) {
            out.insert(out.end(), term.begin(), term.end());
            out.push_back(0);
        }
        term.clear();
    }
    return out;
}

/// Calls `f(termNumber, entries)` for each complete term, numbered from 1.
template <class F>
void ForEachTerm(const std::vector<uint32_t>& in, F f)
{
    std::vector<uint32_t> term;
    int32_t nTerm = 0;
    for (uint32_t v : in) {
        if (v != 0) {
            term.push_back(v);
            continue;
        }
        f(++nTerm, term);
        term.clear();
    }
}

/// The (i + 1)-th member of the subset as a term entry; 0 when there is none.
uint32_t MemberAt(const CSet& subset, int32_t i)
{
    // Word indices start at 0, set indices at 1.
    const int32_t m = subset.GetMemberFromIndex(i + 1);
    return m > 0 ? static_cast<uint32_t>(m) : 0u;
}

/// An entry as a vector number, or -1 when it cannot be one.
int32_t AsNumber(uint32_t v)
{
    // Larger values would not survive the cast to a signed number, so they become one marker that
    // callers can test before they ask a set.
    return v <= kMaxPosition ? static_cast<int32_t>(v) : -1;
}

} // namespace

IMPLEMENT_SERIAL(CVarInteractions, plat::CObject, 1)

CVarInteractions::CVarInteractions() : m_pSelectionSubSet(std::make_unique<CBitSet>()) {}

// Copies the bit set itself, not the pointer. Going through Bits() lets a moved-from source be
// copied too.
CVarInteractions::CVarInteractions(const CVarInteractions& other)
    : CObject(other), m_pSelectionSubSet(std::make_unique<CBitSet>(other.Bits())),
      m_adwTerms(other.m_adwTerms)
{}

// A moved-from selection has no bit set of its own; it reads as the default one until it gets one.
CVarInteractions::CVarInteractions(CVarInteractions&& other) noexcept = default;

CVarInteractions& CVarInteractions::operator=(const CVarInteractions& other)
{
    if (this == &other) {
        return *this;
    }
    m_adwTerms = other.m_adwTerms;
    m_pSelectionSubSet = std::make_unique<CBitSet>(other.Bits());
    return *this;
}

// Swapping hands this object's old contents to the source and makes self-assignment harmless.
CVarInteractions& CVarInteractions::operator=(CVarInteractions&& other) noexcept
{
    m_adwTerms.swap(other.m_adwTerms);
    m_pSelectionSubSet.swap(other.m_pSelectionSubSet);
    return *this;
}

CVarInteractions::~CVarInteractions() = default;

const CBitSet& CVarInteractions::Bits() const
{
    static const CBitSet kDefault;
    return m_pSelectionSubSet ? *m_pSelectionSubSet : kDefault;
}

// Each complete term has exactly one 0, so counting zeros counts terms: {1,2,0,3,3,0} gives 2.
int32_t CVarInteractions::GetNumSelected() const
{
    return static_cast<int32_t>(std::count(m_adwTerms.begin(), m_adwTerms.end(), 0u));
}

// Creates the bit set on demand, because the caller may write through the pointer and must not
// reach the shared default. This object keeps ownership, and SetSelectionSubSet replaces the bit
// set, which leaves earlier pointers dangling.
CBitSet* CVarInteractions::GetSelectionSubSet()
{
    if (!m_pSelectionSubSet) {
        m_pSelectionSubSet = std::make_unique<CBitSet>();
    }
    return m_pSelectionSubSet.get();
}

const CBitSet* CVarInteractions::GetSelectionSubSet() const
{
    return &Bits();
}

void CVarInteractions::GetSelectionSubSet(CSet* pSet) const
{
    if (!VCHECK(pSet != nullptr, "CVarInteractions::GetSelectionSubSet-1")) {
        return;
    }
    *pSet = Bits();
}

void CVarInteractions::SetSelectionSubSet(const CSet& set)
{
    m_pSelectionSubSet = std::make_unique<CBitSet>(set);
}

// The copy is finished before the old bit set is released, so this object's own bit set may be
// passed in.
void CVarInteractions::SetSelectionSubSet(const CBitSet& bits)
{
    m_pSelectionSubSet = std::make_unique<CBitSet>(bits);
}

// Makes room for a new position n by raising entries from n upwards. With n = 3, {2,3,0,5,0}
// becomes {2,4,0,6,0}.
void CVarInteractions::InsertShift(int32_t n)
{
    if (!VCHECK(n >= 1, "CVarInteractions::InsertShift-1")) {
        n = 1; // entries are 1 and above; raise them all
    }
    const uint32_t un = static_cast<uint32_t>(n);
    for (uint32_t& v : m_adwTerms) {
        // Zeros are term ends and must stay; the largest value is left alone because raising it
        // would wrap to 0 and split the term.
        if (v != 0 && v >= un && v < std::numeric_limits<uint32_t>::max()) {
            ++v;
        }
    }
}

// Drops the terms that use position n and closes the gap above it. With n = 3, {2,3,0,5,0} becomes
// {4,0}.
void CVarInteractions::RemoveShift(int32_t n)
{
    if (!VCHECK(n >= 1, "CVarInteractions::RemoveShift-1")) {
        return; // no position below 1 is in use
    }
    const uint32_t un = static_cast<uint32_t>(n);
    m_adwTerms = FilterTerms(m_adwTerms, [un](std::vector<uint32_t>& term) {
        if (std::find(term.begin(), term.end(), un) != term.end()) {
            return false;
        }
        for (uint32_t& v : term) {
            if (v > un) {
                --v;
            }
        }
        return true;
    });
}

// With offset 2, {1,4,0,3,5,0} becomes {1,3,0}: the first term uses a position that disappears.
// Dropping such terms first keeps the subtraction from reaching 0 or wrapping.
void CVarInteractions::ShiftLeft(int32_t offset)
{
    if (!VCHECK(offset > 0, "CVarInteractions::ShiftLeft-1")) {
        return;
    }
    const uint32_t uo = static_cast<uint32_t>(offset);
    m_adwTerms = FilterTerms(m_adwTerms, [uo](std::vector<uint32_t>& term) {
        if (std::any_of(term.begin(), term.end(), [uo](uint32_t v) { return v <= uo; })) {
            return false;
        }
        for (uint32_t& v : term) {
            v -= uo;
        }
        return true;
    });
}

void CVarInteractions::ShiftRight(int32_t /*offset*/) {}

// Keeps terms that lie wholly within the bounds and does not renumber them. The result has a
// default selection subset, not a copy of this one.
CVarInteractions CVarInteractions::GetSubSet(int32_t nLower, int32_t nUpper) const
{
    VCHECK(nLower >= 1, "CVarInteractions::GetSubSet-1");
    VCHECK(nUpper >= 1, "CVarInteractions::GetSubSet-2");
    VCHECK(nLower <= nUpper, "CVarInteractions::GetSubSet-3");
    CVarInteractions result;
    // In 64 bits a negative bound compares correctly with the unsigned entries; in 32 bits it
    // would turn into a huge number.
    const int64_t lo = nLower;
    const int64_t hi = nUpper;
    result.m_adwTerms = FilterTerms(m_adwTerms, [lo, hi](std::vector<uint32_t>& term) {
        return std::all_of(term.begin(), term.end(), [lo, hi](uint32_t v) { return v >= lo && v <= hi; });
    });
    return result;
}

// Entries are read as indices into A and become indices into B. With A = {2,5,9} and B = {5,9,12},
// {2,3,0} means variables 5 and 9 and becomes {1,2,0}; {1,3,0} is dropped, as variable 2 is not in
// B.
CVarInteractions CVarInteractions::MapBetweenSets(const CSet& A, const CSet& B) const
{
    CVarInteractions result;
    if (m_adwTerms.empty() || A.IsEmpty() || B.IsEmpty()) {
        return result;
    }
    const int64_t nSizeA = A.GetSize();
    result.m_adwTerms = FilterTerms(m_adwTerms, [&](std::vector<uint32_t>& term) {
        for (uint32_t& v : term) {
            // Has to come before the lookup, since the entry is narrowed to a signed index there.
            if (v > nSizeA) {
                return false;
            }
            const int32_t var = A.GetMemberFromIndex(static_cast<int32_t>(v));
            if (!B.HasMember(var)) {
                return false;
            }
            v = static_cast<uint32_t>(B.GetIndexFromMember(var));
        }
        return true;
    });
    return result;
}

// Here the entries are members of S, not indices. With S = {3,7,8}, {3,8,0} becomes {1,3,0}; a
// term with a variable outside S is dropped without a check failing.
CVarInteractions CVarInteractions::MapToSetIndices(const CSet& S) const
{
    CVarInteractions result;
    if (m_adwTerms.empty() || S.IsEmpty()) {
        return result;
    }
    result.m_adwTerms = FilterTerms(m_adwTerms, [&](std::vector<uint32_t>& term) {
        for (uint32_t& v : term) {
            const int32_t n = AsNumber(v);
            if (n < 0 || !S.HasMember(n)) {
                return false;
            }
            v = static_cast<uint32_t>(S.GetIndexFromMember(n));
        }
        return true;
    });
    return result;
}

// T picks terms by number and S renumbers their variables. With S = {3,7,8} and T = {2},
// {3,0,7,8,0} becomes {2,3,0}.
CVarInteractions CVarInteractions::CopyShift(const CSet& S, const CSet& T) const
{
    CVarInteractions result;
    if (m_adwTerms.empty() || S.IsEmpty() || T.IsEmpty()) {
        return result;
    }
    int32_t nTerm = 0;
    result.m_adwTerms = FilterTerms(m_adwTerms, [&](std::vector<uint32_t>& term) {
        // The counter must advance for skipped terms too, because T refers to term numbers in this
        // object's array.
        if (!T.HasMember(++nTerm)) {
            return false;
        }
        for (uint32_t& v : term) {
            const int32_t n = AsNumber(v);
            const int32_t nPos = n < 0 ? 0 : S.GetIndexFromMember(n);
            if (!VCHECK(nPos > 0, "CVarInteractions::CopyShift-1")) {
                return false; // a term with a variable outside S cannot be carried over
            }
            v = static_cast<uint32_t>(nPos);
        }
        return true;
    });
    return result;
}

// Returns term numbers, not variables. For {1,2,0,2,3,0} and S = {1,2} the result is {1}, while
// GetTermsTouching gives {1,2}. An empty term counts as within S but never as touching it.
CSet CVarInteractions::GetTermsWithin(const CSet& S) const
{
    CSet result;
    if (m_adwTerms.empty() || S.IsEmpty()) {
        return result;
    }
    ForEachTerm(m_adwTerms, [&](int32_t nTerm, const std::vector<uint32_t>& term) {
        if (std::all_of(term.begin(), term.end(), [&](uint32_t v) {
                const int32_t n = AsNumber(v);
                return n >= 0 && S.HasMember(n);
            })) {
            result.Add(nTerm);
        }
    });
    return result;
}

CSet CVarInteractions::GetTermsTouching(const CSet& S) const
{
    CSet result;
    if (m_adwTerms.empty() || S.IsEmpty()) {
        return result;
    }
    ForEachTerm(m_adwTerms, [&](int32_t nTerm, const std::vector<uint32_t>& term) {
        if (std::any_of(term.begin(), term.end(), [&](uint32_t v) {
                const int32_t n = AsNumber(v);
                return n >= 0 && S.HasMember(n);
            })) {
            result.Add(nTerm);
        }
    });
    return result;
}

CSet CVarInteractions::GetTermVariables() const
{
    CSet result;
    for (uint32_t v : m_adwTerms) {
        const int32_t n = AsNumber(v);
        // Leaves out the closing zeros as well as entries too large to be a number.
        if (n > 0) {
            result.Add(n);
        }
    }
    return result;
}

// Builds one word per term, using indices into M. A variable seen once goes into I; its second
// appearance moves it to Q, which marks a square. With M = 1 to 3, {1,2,0,3,3,0} gives a cross
// term of indices 0 and 1 and a square of index 2.
void CVarInteractions::ReadSelectedInteractions(int32_t N, CInteractionTermSet* pTerms) const
{
    if (!VCHECK(pTerms != nullptr, "CVarInteractions::ReadSelectedInteractions,1")) {
        return;
    }
    pTerms->RemoveAll();

    CSet M(Bits());
    // Without a stored subset the variables must come from elsewhere: from the terms themselves
    // for a large N, otherwise 1 to N. With N below 1, M stays empty.
    if (M.IsEmpty()) {
        if (N >= 63) {
            M = GetTermVariables();
        } else if (N >= 1) {
            M.SetInterval(1, N);
        }
    }
    pTerms->Initialize(M, N);
    if (m_adwTerms.empty()) {
        return;
    }

    CVarWord I;
    CVarWord Q;
    for (uint32_t v : m_adwTerms) {
        if (v != 0) {
            const int32_t n = AsNumber(v);
            const CVarWord w(n < 0 ? -1 : M.GetIndexFromMember(n) - 1);
            // The length test keeps an empty word from passing for a repeated variable.
            if (I.HasVariables(w) && w.GetLength() > 0) {
                VCHECK(Q.GetLength() == 0, "CVarInteractions::ReadSelectedInteractions,3");
                Q = w;
                I = I - w;
                VCHECK(I.GetLength() == 0, "CVarInteractions::ReadSelectedInteractions,4");
            } else {
                I = I | w;
            }
            continue;
        }
        if (Q.GetLength() == 0) {
            // A term of one variable is stored among the cross terms as well; an empty one adds
            // nothing.
            if (I.GetLength() >= 1) {
                pTerms->GetCrossTerms().AddSorted(I);
            }
        } else {
            VCHECK(Q.GetLength() == 1, "CVarInteractions::ReadSelectedInteractions,4");
            pTerms->GetSquareTerms() = pTerms->GetSquareTerms() | Q;
        }
        I = CVarWord();
        Q = CVarWord();
    }
}

// The reverse of ReadSelectedInteractions. Cross terms are written first and squares last, so a
// round trip may change the order and numbers of terms. With subset {4,6,9}, a cross term of
// indices 0 and 1 gives 4,6,0 and a square of index 2 gives 9,9,0.
void CVarInteractions::WriteSelectedInteractions(const CInteractionTermSet& terms)
{
    m_adwTerms.clear();
    const CSet& subset = terms.GetSubSet();
    for (const CVarWord& word : terms.GetCrossTerms()) {
        VCHECK(word.GetLength() >= 1, "CVarInteractions::WriteSelectedInteractions,2");
        std::vector<uint32_t> entries;
        int32_t i = -1;
        while (word.GetNextVar(&i)) {
            entries.push_back(MemberAt(subset, i));
        }
        // An index beyond the subset has no variable; a 0 would end the term early.
        if (!VCHECK(std::find(entries.begin(), entries.end(), 0u) == entries.end(),
                    "CVarInteractions::WriteSelectedInteractions,3")) {
            continue;
        }
        m_adwTerms.insert(m_adwTerms.end(), entries.begin(), entries.end());
        m_adwTerms.push_back(0);
    }
    int32_t i = -1;
    while (terms.GetSquareTerms().GetNextVar(&i)) {
        const uint32_t member = MemberAt(subset, i);
        if (!VCHECK(member != 0, "CVarInteractions::WriteSelectedInteractions,3")) {
            continue;
        }
        m_adwTerms.push_back(member);
        m_adwTerms.push_back(member);
        m_adwTerms.push_back(0);
    }
    // Stored with the terms so that a later read turns the members back into the same indices.
    SetSelectionSubSet(subset);
}

// Only the term array passes through the archive; loading leaves the selection subset as it was.
void CVarInteractions::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_adwTerms.size()));
        for (uint32_t v : m_adwTerms) {
            ar << v;
        }
        return;
    }
    const uint32_t nCount = ar.ReadCount(4);
    std::vector<uint32_t> terms(nCount);
    for (uint32_t& v : terms) {
        ar >> v;
    }
    // Replaced only after every value has been read, so an exception part-way keeps the old terms.
    m_adwTerms = std::move(terms);
}
