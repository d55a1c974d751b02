/*
 * Keeps the choice of cross terms and squares as two complementary term sets, selected and
 * available, each mirrored by a list of effect indices. Initialize must run first: it reads the
 * selection from the X-variable set, settles the subset and derives the available terms, the names
 * and the lists. The add and remove handlers then shift terms between both sides, and
 * ValidateSubSet rebuilds everything for another subset. The choice is written back to the
 * X-variable set in OnOK, once the mixture rules have passed. Effect indices depend on the
 * subset's size, and inside the term sets variables are counted from 0.
 */
#include "options/IntSqrEffects.h"

#include "base/Assert.h"
#include "options/EditChecks.h"
#include "platform/UserHooks.h"

#include <algorithm>

namespace {

/// Wait cursor for a scope.
struct WaitCursor {
    WaitCursor() { plat::Hooks().BeginWaitCursor(); }
    ~WaitCursor() { plat::Hooks().EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A cross term is one word with both variables in it, so the order of a and b does not matter.
// With a == b it would hold a single variable, which is why squares are kept apart from the cross
// terms.
CVarWord PairWord(int32_t a, int32_t b)
{
    return CVarWord(a) | CVarWord(b);
}

} // namespace

int32_t CIntAndSqrEffectsSelection::GetIntEffIndex(int32_t AnVarNo1, int32_t AnVarNo2, int32_t AnNumMainVars,
                                                   int32_t AnNumCrossTerms)
{
    const int32_t i = AnVarNo1 - 1;
    if (!VCHECK_EXPR(i >= 0, "AnVarNo1 >= 0", "CIntAndSqrEffectsSelection::GetIntEffIndex 1")) {
        return 0;
    }
    if (AnVarNo1 == AnVarNo2) {
        // Squares follow all cross terms: with 4 main variables there are 6 pairs, so the square
        // of variable 2 gets 6 + 1 = 7.
        const int64_t nCross =
            AnNumCrossTerms != 0 ? AnNumCrossTerms : int64_t{AnNumMainVars} * (AnNumMainVars - 1) / 2;
        return static_cast<int32_t>(nCross + i);
    }
    if (!VCHECK_EXPR(AnVarNo1 < AnVarNo2, "AnVarNo1 < AnVarNo2",
                     "CIntAndSqrEffectsSelection::GetIntEffIndex 2")) {
        return 0;
    }
    // Pairs before row i: (n - 1) + (n - 2) + ... + (n - i).
    const int64_t n = AnNumMainVars;
    // Closed form of that sum, in 64 bits so that the products cannot overflow. For n = 4 and the
    // pair (2, 4), i is 1, before is 4 - 1 = 3, and the result is 3 + (4 - 2 - 1) = 4.
    const int64_t before = int64_t{i} * n - int64_t{i} * (i + 1) / 2;
    return static_cast<int32_t>(before + (AnVarNo2 - AnVarNo1 - 1));
}

int32_t CIntAndSqrEffectsSelection::FindPosInListIfSortedByItemData(const std::vector<int32_t>& aItemData,
                                                                    int32_t nItemData)
{
    const int32_t nCount = static_cast<int32_t>(aItemData.size());
    if (nCount == 0) {
        return 0;
    }
    int32_t lo = 0;
    int32_t hi = nCount - 1;
    if (aItemData[static_cast<size_t>(hi)] < nItemData) {
        return hi + 1;
    }
    int32_t mid = (hi - lo) / 2;
    for (;;) {
        const int32_t v = aItemData[static_cast<size_t>(mid)];
        VCHECK_EXPR(v != nItemData, "nCurItemData != nItemData",
                    "CIntAndSqrEffectsSelection::FindPosInListIfSortedByItemData 1");
        if (nItemData > v) {
            lo = mid;
        } else {
            hi = mid;
        }
        // The midpoint rounds down, so the search ends when it stops moving, and the last
        // comparison decides the side. In {0, 3, 5} the item 4 starts at mid 1 (value 3), lo
        // becomes 1, next is 1 again, and the position is 2.
        const int32_t next = lo + (hi - lo) / 2;
        if (next == mid) {
            return nItemData > v ? mid + 1 : mid;
        }
        mid = next;
    }
}

void CIntAndSqrEffectsSelection::Initialize(CSet* ApSet, std::vector<std::string> asSetNames, bool bIsDesign)
{
    if (!VCHECK_EXPR(ApSet != nullptr, "ApSet != NULL", "CIntAndSqrEffectsSelection::Initialize 1")) {
        return;
    }
    // The pointer is kept for ValidateSubSet and OnOK, so the set must still exist when they run.
    m_pSet = ApSet;
    m_asSetNames = std::move(asSetNames);
    m_bIsDesign = bIsDesign;
    m_pSet->GetIntSquTerms(&m_InteractionSelectedTermSet);
    m_SubSet = m_InteractionSelectedTermSet.GetSubSet();
    if (m_SubSet.IsEmpty()) {
        const int32_t nSize = std::min(m_pSet->GetSize(), MAXNUM_INTSQU_MAINVARS);
        if (nSize >= 1) {
            m_SubSet.SetInterval(1, nSize);
        }
        m_InteractionSelectedTermSet.ChangeSubSet(m_SubSet);
    }
    VCHECK_EXPR(m_SubSet.GetSize() <= MAXNUM_INTSQU_MAINVARS, "nNumMainVars <= MAXNUM_INTSQU_MAINVARS",
                "CIntAndSqrEffectsSelection::Initialize 2");
    // This has to come before FillLists, which needs the count of cross effects set here to number
    // the squares.
    FindAvailableIteSquEffects();
    BuildEffectNames();
    FillLists();
}

void CIntAndSqrEffectsSelection::FindAvailableIteSquEffects()
{
    const int32_t n = m_SubSet.GetSize();
    m_nMaxNumInteractionEffects = n * (n - 1) / 2;
    // The copy brings the subset along; its cross terms and squares are then replaced by what the
    // selection lacks.
    m_InteractionAvailableTermSet = m_InteractionSelectedTermSet;
    CVarWordSet& cross = m_InteractionAvailableTermSet.GetCrossTerms();
    cross.RemoveAll();
    for (int32_t a = 0; a < n; ++a) {
        for (int32_t b = a + 1; b < n; ++b) {
            if (!Has(m_InteractionSelectedTermSet, a, b)) {
                cross.AddSorted(PairWord(a, b));
            }
        }
    }
    CVarWord squares = n > 0 ? CVarWord(0, n - 1) : CVarWord();
    m_InteractionAvailableTermSet.GetSquareTerms() = squares - m_InteractionSelectedTermSet.GetSquareTerms();
}

bool CIntAndSqrEffectsSelection::Has(const CInteractionTermSet& set, int32_t a, int32_t b)
{
    if (a == b) {
        return ((set.GetSquareTerms().GetMask() >> a) & 1u) != 0;
    }
    return set.GetCrossTerms().Find(PairWord(a, b)) != set.GetCrossTerms().end();
}

void CIntAndSqrEffectsSelection::EffectToPair(int32_t nEffect, int32_t* pa, int32_t* pb) const
{
    const int32_t n = m_SubSet.GetSize();
    if (nEffect >= m_nMaxNumInteractionEffects) {
        *pa = *pb = nEffect - m_nMaxNumInteractionEffects;
        return;
    }
    int32_t rest = nEffect;
    int32_t a = 0;
    // Row a holds n - 1 - a pairs, and whole rows are taken off until the rest falls inside one.
    // For n = 4 and effect 4, row 0 takes 3, leaving 1 in row 1, so the pair is (1, 3).
    while (a < n - 1 && rest >= n - 1 - a) {
        rest -= n - 1 - a;
        ++a;
    }
    *pa = a;
    *pb = a + 1 + rest;
}

int32_t CIntAndSqrEffectsSelection::PairToEffect(int32_t a, int32_t b) const
{
    return GetIntEffIndex(a + 1, b + 1, m_SubSet.GetSize(), m_nMaxNumInteractionEffects);
}

std::string CIntAndSqrEffectsSelection::GetEffectName(int32_t nEffect) const
{
    if (nEffect < 0 || static_cast<size_t>(nEffect) >= m_asEffectNames.size()) {
        return {};
    }
    return m_asEffectNames[static_cast<size_t>(nEffect)];
}

void CIntAndSqrEffectsSelection::BuildEffectNames()
{
    WaitCursor wait;
    const int32_t n = m_SubSet.GetSize();
    CInteractionTermSet all = m_InteractionSelectedTermSet;
    all.GetCrossTerms().RemoveAll();
    // Cross terms in effect-index order, then every square.
    for (int32_t a = 0; a < n; ++a) {
        for (int32_t b = a + 1; b < n; ++b) {
            // AddTail and not AddSorted: GetEffectName uses the effect index as the position in
            // the name list, so the terms must stay in this order.
            all.GetCrossTerms().AddTail(PairWord(a, b));
        }
    }
    all.GetSquareTerms() = n > 0 ? CVarWord(0, n - 1) : CVarWord();
    all.BuildInteractionNameList(&m_asEffectNames, m_asSetNames, NAME_LIMIT, -1);
}

// Rebuilds both lists from the selected terms alone. Walking the pairs row by row and then the
// squares yields rising effect indices, so no sort is needed for the bisection in Move.
void CIntAndSqrEffectsSelection::FillLists()
{
    WaitCursor wait;
    const int32_t n = m_SubSet.GetSize();
    m_anSelected.clear();
    m_anAvailable.clear();
    for (int32_t a = 0; a < n; ++a) {
        for (int32_t b = a + 1; b < n; ++b) {
            (Has(m_InteractionSelectedTermSet, a, b) ? m_anSelected : m_anAvailable)
                .push_back(PairToEffect(a, b));
        }
    }
    for (int32_t a = 0; a < n; ++a) {
        (Has(m_InteractionSelectedTermSet, a, a) ? m_anSelected : m_anAvailable)
            .push_back(PairToEffect(a, a));
    }
}

void CIntAndSqrEffectsSelection::Move(const std::vector<int32_t>& anEffects, bool bToSelected)
{
    CInteractionTermSet& src = bToSelected ? m_InteractionAvailableTermSet : m_InteractionSelectedTermSet;
    CInteractionTermSet& dst = bToSelected ? m_InteractionSelectedTermSet : m_InteractionAvailableTermSet;
    std::vector<int32_t>& srcList = bToSelected ? m_anAvailable : m_anSelected;
    std::vector<int32_t>& dstList = bToSelected ? m_anSelected : m_anAvailable;
    // From the last to the first, as the list items are taken out.
    std::vector<int32_t> effects(anEffects);
    std::sort(effects.begin(), effects.end());
    effects.erase(std::unique(effects.begin(), effects.end()), effects.end());
    for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
        const int32_t e = *it;
        auto found = std::find(srcList.begin(), srcList.end(), e);
        // An effect that is not on the source side is passed over, so the target list is not given
        // an index it already holds, which the bisection checks for.
        if (found == srcList.end()) {
            continue;
        }
        srcList.erase(found);
        int32_t a = 0;
        int32_t b = 0;
        EffectToPair(e, &a, &b);
        if (a == b) {
            src.GetSquareTerms() = src.GetSquareTerms() - CVarWord(a);
            dst.GetSquareTerms() = dst.GetSquareTerms() | CVarWord(a);
        } else {
            const CVarWord w = PairWord(a, b);
            auto pos = src.GetCrossTerms().Find(w);
            if (pos != src.GetCrossTerms().end()) {
                src.GetCrossTerms().RemoveAt(pos);
            }
            dst.GetCrossTerms().AddSorted(w);
        }
        dstList.insert(dstList.begin() + FindPosInListIfSortedByItemData(dstList, e), e);
    }
}

void CIntAndSqrEffectsSelection::OnAddAll()
{
    OnAddInt();
    OnAddSqu();
}

void CIntAndSqrEffectsSelection::OnAddInt()
{
    const int32_t n = m_SubSet.GetSize();
    CVarWordSet& sel = m_InteractionSelectedTermSet.GetCrossTerms();
    sel.RemoveAll();
    for (int32_t a = 0; a < n; ++a) {
        for (int32_t b = a + 1; b < n; ++b) {
            sel.AddSorted(PairWord(a, b));
        }
    }
    m_InteractionAvailableTermSet.GetCrossTerms().RemoveAll();
    FillLists();
}

void CIntAndSqrEffectsSelection::OnAddSqu()
{
    const int32_t n = m_SubSet.GetSize();
    m_InteractionSelectedTermSet.GetSquareTerms() = n > 0 ? CVarWord(0, n - 1) : CVarWord();
    m_InteractionAvailableTermSet.GetSquareTerms() = CVarWord();
    FillLists();
}

void CIntAndSqrEffectsSelection::OnRemoveAll()
{
    m_InteractionSelectedTermSet.GetCrossTerms().RemoveAll();
    m_InteractionSelectedTermSet.GetSquareTerms() = CVarWord();
    // This has to follow the clearing, as the available terms are worked out from the selected
    // ones. The names stay valid because the subset is unchanged.
    FindAvailableIteSquEffects();
    FillLists();
}

bool CIntAndSqrEffectsSelection::ValidateSubSet(const std::string& sText)
{
    if (m_pSet == nullptr) {
        return true;
    }
    CSet S;
    if (!opt::CheckPositionField(sText, m_pSet->GetSize(), nullptr, &S)) {
        return false;
    }
    const int32_t nSize = S.GetSize();
    // CheckPositionField lets an empty set through, so a count of 0 is caught here.
    if (nSize < 1 || nSize > MAXNUM_INTSQU_MAINVARS) {
        opt::Inform("The number of variables selected must be greater than 0 and less than or equal to 62.  "
                    "You have selected " +
                    std::to_string(nSize) + " variables.");
        return false;
    }
    if (S != m_SubSet) {
        // The terms must be carried over and m_SubSet replaced before the rebuild, which reads
        // both. The names and lists cannot be kept, since indices shift with the size: the square
        // of the first variable is effect 3 among 3 variables but 6 among 4.
        m_InteractionSelectedTermSet.ChangeSubSet(S);
        m_SubSet = S;
        FindAvailableIteSquEffects();
        BuildEffectNames();
        FillLists();
    }
    return true;
}

bool CIntAndSqrEffectsSelection::OnOK()
{
    if (m_pSet == nullptr) {
        return false;
    }
    if (m_nNumMixVars > 0) {
        const int32_t n = m_SubSet.GetSize();
        const CInteractionTermSet& avail = m_InteractionAvailableTermSet;
        // Mixture variables are told by their position in the whole set, not in the subset: with 3
        // mixture variables and the subset {2, 5}, index 0 is one and index 1 is not.
        auto isMix = [this](int32_t a) { return m_SubSet.GetMemberFromIndex(a + 1) <= m_nNumMixVars; };
        // Whether a term of two mixture variables (or a mixture square) is still available.
        auto mixLeft = [&] {
            for (int32_t a = 0; a < n; ++a) {
                for (int32_t b = a; b < n; ++b) {
                    if (isMix(a) && isMix(b) && Has(avail, a, b)) {
                        return true;
                    }
                }
            }
            return false;
        };
        // Whether a term of process variable r and a mixture variable is still available.
        auto mixWithLeft = [&](int32_t r) {
            for (int32_t a = 0; a < n; ++a) {
                if (a != r && isMix(a) && Has(avail, std::min(a, r), std::max(a, r))) {
                    return true;
                }
            }
            return false;
        };
        std::vector<std::pair<int32_t, int32_t>> terms;
        for (const CVarWord& w : m_InteractionSelectedTermSet.GetCrossTerms()) {
            int32_t k = -1;
            int32_t a = -1;
            int32_t b = -1;
            if (w.GetNextVar(&k)) {
                a = k;
            }
            if (w.GetNextVar(&k)) {
                b = k;
            }
            if (a >= 0 && b >= 0) {
                terms.emplace_back(a, b);
            }
        }
        int32_t k = -1;
        while (m_InteractionSelectedTermSet.GetSquareTerms().GetNextVar(&k)) {
            terms.emplace_back(k, k);
        }
        for (const auto& [a, b] : terms) {
            // A selected term of mixture variables demands all such terms within the subset: with
            // (1, 2) selected, a square of 1 that is still available refuses OK.
            if (isMix(a) && isMix(b)) {
                if (mixLeft()) {
                    opt::Inform(
                        "One or more of the selected interaction and square effects contain mixture "
                        "variables.  Therefore all interactions and squares effects made from mixture "
                        "variables must be included.");
                    return false;
                }
            } else if (isMix(a) != isMix(b)) {
                // r is the process variable of the pair. With mixture variables 1 to 3 and (1, 4)
                // selected, (2, 4) and (3, 4) must be selected too if the subset holds 2 and 3.
                const int32_t r = isMix(a) ? b : a;
                if (mixWithLeft(r)) {
                    opt::Inform(
                        "At least one of the selected interaction effects is an interaction between a "
                        "mixture variable and a process variable.  Therefore all interactions between "
                        "this process variable and all other mixture variables must be included.");
                    return false;
                }
            }
        }
    }
    m_pSet->SetIntSquTerms(m_InteractionSelectedTermSet);
    return true;
}
