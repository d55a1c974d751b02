// Companion plots: calibration and validation counterparts, X- and Y-variable counterparts, and
// the in-place swaps of X and Y, explained and residual variance, and the two residual kinds.

#include "base/Assert.h"
#include "base/Codes.h"
#include "numeric/Msg.h"
#include "plotting/DocData.h"
#include "plotting/MatrixLookUp.h"
#include "plotting/Plot.h"
#include "plotting/PlotLookUp.h"
#include "plotting/SubView.h"

#include <functional>
#include <iterator>

namespace {

// Matrix codes compared with the first vector of a plot. They single out plots that IsXPlot and
// IsYPlot cannot tell apart, for example the two kinds of X plot that RemoveXVarPlots can remove
// separately.
constexpr int32_t kYRaw = 2, kWax = 28, kQay = 29, kWaxPriX = 136;

using LookUp = CSubView::LookUpFn;

/// The look-up that asks one switching look-up of the table.
LookUp Ask(CMatrixLookUp& lu, bool (CMatrixLookUp::*get)(CVectorSpec&, bool*))
{
    // The table is captured by reference, so the look-up must not outlive the document that holds
    // it. The callers here use it within a single call.
    return [&lu, get](CVectorSpec& s, bool* pb) { return (lu.*get)(s, pb); };
}

/// The X-variable look-up of the table, in its three-way form for a three-way result.
LookUp AskX(CMatrixLookUp& lu, bool bThreeWay, bool bLW, int32_t nMode)
{
    // Binds the variant flag and the X mode in advance, so that both forms fit the one signature
    // AssociationPass expects.
    if (bThreeWay)
        return [&lu, bLW, nMode](CVectorSpec& s, bool* pb) { return lu.GetAssXvar3D(s, pb, bLW, nMode); };
    return [&lu, bLW, nMode](CVectorSpec& s, bool* pb) { return lu.GetAssXvar(s, pb, bLW, nMode); };
}

/// The plot identity after X or Y plots were added or removed: an influence plot keeps the identity
/// of the variant it was re-made as, other plots take their companion's.
template <class Companion>
void TakeCompanionID(CSubViewState& st, Companion companion, const char* sTag)
{
    // The companion comes as a callable, so the look-up table is not asked for an influence plot,
    // whose identity ChangeInfluencePlot has dealt with. An undefined result fails the check and
    // leaves the old identity in place.
    const int32_t id = st.m_bIsInfluencePlot ? st.m_ePlotID : companion();
    if (VCHECK_EXPR(id != pidUNDEFINED, "m_ePlotID != pidUNDEFINED", sTag))
        st.m_ePlotID = id;
}

} // namespace

// --- plot tests ---

namespace {

// True as soon as one vector matches; a matrix code not in the table is skipped. Opposite tests
// can therefore both hold: a plot with an X matrix in vector 1 and a Y matrix in vector 2 is an X
// plot and a Y plot. Both can also be false. A missing document or plot gives false.
template <class Pred>
bool AnyVectorKind(const CDocData* pDocData, const CPlot* pPlot, Pred pred)
{
    if (!pDocData || !pPlot)
        return false;
    const int32_t n = NoOfVectors(pPlot->GetType());
    for (int32_t i = 1; i <= n && i <= 3; ++i) {
        const CMatrixRelations* r = pDocData->m_MatrixLookUp.Find(pPlot->GetVectorSpec(i).MatrixCode);
        if (r && pred(*r))
            return true;
    }
    return false;
}

} // namespace

// Type 1 is calibration and type 2 validation; a matrix of any other type makes a plot neither.
bool CSubView::IsCalPlot(const CPlot* pPlot) const
{
    return AnyVectorKind(m_pDocData, pPlot, [](const CMatrixRelations& r) { return r.m_nCalValType == 1; });
}

bool CSubView::IsValPlot(const CPlot* pPlot) const
{
    return AnyVectorKind(m_pDocData, pPlot, [](const CMatrixRelations& r) { return r.m_nCalValType == 2; });
}

bool CSubView::IsXPlot(const CPlot* pPlot) const
{
    return AnyVectorKind(m_pDocData, pPlot, [](const CMatrixRelations& r) { return r.m_nXYType == 1; });
}

bool CSubView::IsYPlot(const CPlot* pPlot) const
{
    return AnyVectorKind(m_pDocData, pPlot, [](const CMatrixRelations& r) { return r.m_nXYType == 2; });
}

// --- the association pass ---

CPlot* CSubView::AssociationPass(const CPlot* pPlot, const LookUpFn& lookUp, bool& bAllFound,
                                 bool& bAnyChanged, const std::function<void(CVectorSpec&)>& adjust)
{
    // Vectors are numbered from 1, and at most three are handled whatever the plot type reports.
    const int32_t n = NoOfVectors(pPlot->GetType());
    for (int32_t i = 1; i <= n && i <= 3; ++i) {
        CVectorSpec s = pPlot->GetVectorSpec(i);
        // Runs before the look-up, on a copy of the specification, so the look-up sees the
        // adjusted ranges and the source plot stays unchanged.
        if (adjust)
            adjust(s);
        bool bChanged = false;
        // bAllFound carries the caller's value in and out: if it is false, or becomes false at one
        // vector, the remaining vectors are not looked up.
        if (bAllFound)
            bAllFound = lookUp(s, &bChanged);
        bAnyChanged = bAnyChanged || bChanged;
        // The specification is stored in the document even when the look-up failed, so a pass that
        // creates no plot still overwrites the document's vector specifications.
        m_pDocData->SetVectorSpec(i, s);
    }
    // Null can mean that no companion was wanted or that creating it failed. Callers tell the two
    // apart by the flags: both true together with null means that CreatePlot failed.
    if (bAllFound && bAnyChanged)
        return CreatePlot(pPlot);
    return nullptr;
}

namespace {

std::list<CPlot*>::iterator Next(std::list<CPlot*>::iterator it)
{
    return std::next(it);
}

bool FirstSpecIs(const CPlot* p, int32_t nMatrixId)
{
    return p && p->GetVectorSpec(1).MatrixCode == nMatrixId;
}

} // namespace

// Applies to plot 51 at one exact list size: AddCalValPlots passes 4 and RemoveCalValPlots passes
// 3. The size is compared before back() is used, so an empty list is not touched.
void CSubView::DropLastForPid51(size_t nCount)
{
    if (m_State.m_ePlotID == 51 && m_PlotList.size() == nCount && FirstSpecIs(m_PlotList.back(), kYRaw)) {
        delete m_PlotList.back();
        m_PlotList.pop_back();
    }
}

void CSubView::AddCalValPlots(bool bCal)
{
    if (!m_pDocData)
        return;
    CMatrixLookUp& lu = m_pDocData->m_MatrixLookUp;
    bool bAllFound = true, bAnyChanged = false;
    for (auto it = m_PlotList.begin(); it != m_PlotList.end();) {
        // Taken before the list changes. Inserting into a std::list leaves iterators valid, and
        // going on from the saved position means that a companion just inserted is not visited
        // itself.
        const auto next = Next(it);
        CPlot* p = *it;
        if (bCal)
            VCHECK_EXPR(!IsCalPlot(p), "! IsCalPlot( pPlot )", "CSubView::AddCalibrationPlots 1");
        else
            VCHECK_EXPR(!IsValPlot(p), "! IsValPlot( pPlot )", "CSubView::AddValidationPlots 1");
        const LookUp look = Ask(lu, bCal ? &CMatrixLookUp::GetAssCal : &CMatrixLookUp::GetAssVal);
        CPlot* pNew = AssociationPass(p, look, bAllFound, bAnyChanged, {});
        if (bAllFound && bAnyChanged) {
            if (pNew) {
                if (pNew->HasCalValSamples()) {
                    bool bChanged = false;
                    pNew->CheckCalVal(bCal, !bCal, &bChanged, &m_AllowedCommands, false);
                }
                // Calibration goes before its partner and validation after it, so both ways lead
                // to the same order: adding calibration to [V] and adding validation to [C] each
                // give [C, V].
                m_PlotList.insert(bCal ? it : next, pNew);
            } else if (!bCal) {
                // Only a missing validation companion is reported to the user; a calibration
                // companion that cannot be created is passed over silently.
                InformationMsg("Validation Samples are Missing");
            }
        } else if (p->HasCalValSamples()) {
            // Without a companion, a plot that holds both kinds of samples is made again in place.
            // The old plot is deleted only after the new one exists, so a failure keeps the old
            // one in the list.
            CPlot* pRe = CreatePlot(p);
            if (VCHECK_EXPR(pRe != nullptr, "pNewPlot != NULL",
                            bCal ? "CSubView::AddCalibrationPlots 3" : "CSubView::AddValidationPlots 3")) {
                *it = pRe;
                delete p;
            }
        }
        it = next;
    }
    DropLastForPid51(4);
    UpdatePlotList();
}

void CSubView::AddCalibrationPlots()
{
    AddCalValPlots(true);
}

void CSubView::AddValidationPlots()
{
    AddCalValPlots(false);
}

void CSubView::RemoveCalValPlots(bool bCal)
{
    for (auto it = m_PlotList.begin(); it != m_PlotList.end();) {
        CPlot* p = *it;
        if (bCal ? IsCalPlot(p) : IsValPlot(p)) {
            delete p;
            // erase returns the following position, so the loop must not advance again after a
            // removal.
            it = m_PlotList.erase(it);
            continue;
        }
        if (p->HasCalValSamples()) {
            bool bChanged = false;
            // Plots that stay are matched to the options as they stand now, so the options must
            // hold the new choice before the removal starts.
            p->CheckCalVal(m_SubOpt.Get_bCalibration(), m_SubOpt.Get_bValidation(), &bChanged,
                           &m_AllowedCommands, true);
        }
        ++it;
    }
    DropLastForPid51(3);
    UpdatePlotList();
}

void CSubView::RemoveCalibrationPlots()
{
    RemoveCalValPlots(true);
}

void CSubView::RemoveValidationPlots()
{
    RemoveCalValPlots(false);
}

// The callers here use variant 1 for X alone, 2 for Y alone and 3 for both. The answer depends on
// the current m_ePlotID, so it has to be asked before that is overwritten. Without a document it
// is 0.
int32_t CSubView::CompanionID(int32_t nVariant) const
{
    if (!m_pDocData)
        return 0;
    return m_pDocData->m_PlotLookUp.GetAssPlotID(m_State.m_ePlotID, nVariant, m_State.m_nPlotIDVariant != 0);
}

void CSubView::AddXVarPlots()
{
    if (!m_pDocData)
        return;
    const bool bCorr = m_State.m_bShowCorrLoadings;
    // The overlay is held off while the companions are created and the list is updated, and the
    // saved value is put back at the end. A return added in between would leave it switched off.
    m_State.m_bShowCorrLoadings = false;
    const bool bXOption = m_SubOpt.Get_bXVariables();
    const bool b3 = IsThreeWayResult();
    CMatrixLookUp& lu = m_pDocData->m_MatrixLookUp;
    const bool bLW = m_State.m_nPlotIDVariant != 0;
    const int32_t nMode = m_SubOpt.Get_nXVarMode();
    const LookUp look = AskX(lu, b3, bLW, nMode);
    bool bAllFound = true, bAnyChanged = false;
    const bool bJK = m_SubOpt.Get_bJackKnifeSegments();
    for (auto it = m_PlotList.begin(); it != m_PlotList.end();) {
        const auto next = Next(it);
        CPlot* p = *it;
        // An influence plot gets no companion beside it: ChangeInfluencePlot works on the list
        // position itself.
        if (m_State.m_bIsInfluencePlot) {
            ChangeInfluencePlot(p, it);
            it = next;
            continue;
        }
        // With the segments overlay the companion goes next to its own plot; otherwise next to the
        // plot that followed it.
        const auto anchor = bJK ? it : next;
        if (bXOption)
            VCHECK_EXPR(IsYPlot(p), "IsYPlot( pPlot )", "CSubView::AddXVarPlots 1");
        CPlot* pNew = AssociationPass(p, look, bAllFound, bAnyChanged, {});
        if (bAllFound && bAnyChanged) {
            if (VCHECK_EXPR(pNew != nullptr, "pNewPlot != NULL", "CSubView::AddXVarPlots 2")) {
                // A three-way companion starting with kWax goes behind the anchor, others before
                // it. With no segments and a single plot Y the anchor is the end of the list: the
                // kWax plot gives [Y, new], while any other goes to the very front and gives [new,
                // Y].
                const bool bAfter = b3 && FirstSpecIs(pNew, kWax);
                if (bAfter)
                    m_PlotList.insert(anchor == m_PlotList.end() ? m_PlotList.end() : Next(anchor), pNew);
                else
                    m_PlotList.insert(anchor == m_PlotList.end() ? m_PlotList.begin() : anchor, pNew);
            }
        }
        it = next;
    }
    // Must come before UpdatePlotList, which numbers the plots of a three-way result according to
    // m_ePlotID.
    TakeCompanionID(
        m_State, [this] { return CompanionID(3); }, "CSubView::AddXVarPlots 3");
    UpdatePlotList();
    m_State.m_bShowCorrLoadings = bCorr;
}

void CSubView::AddYVarPlots()
{
    if (!m_pDocData)
        return;
    const bool bCorr = m_State.m_bShowCorrLoadings;
    m_State.m_bShowCorrLoadings = false;
    CMatrixLookUp& lu = m_pDocData->m_MatrixLookUp;
    // Set by the look-up through its reference capture and not reset between plots: once a found
    // matrix has Y-residual type 1 or 2, the residual menu is opened for the pane when the
    // companion is inserted.
    bool bResidualHit = false;
    const LookUp look = [&lu, &bResidualHit](CVectorSpec& s, bool* pb) {
        const bool b = lu.GetAssYvar(s, pb);
        if (b) {
            const CMatrixRelations* r = lu.Find(s.MatrixCode);
            bResidualHit = bResidualHit || (r && (r->m_nYResType == 1 || r->m_nYResType == 2));
        }
        return b;
    };
    bool bAllFound = true, bAnyChanged = false;
    for (auto it = m_PlotList.begin(); it != m_PlotList.end();) {
        const auto next = Next(it);
        CPlot* p = *it;
        if (m_State.m_bIsInfluencePlot) {
            ChangeInfluencePlot(p, it);
            it = next;
            continue;
        }
        VCHECK_EXPR(IsXPlot(p), "IsXPlot( pPlot )", "CSubView::AddYVarPlots 1");
        CPlot* pNew = AssociationPass(p, look, bAllFound, bAnyChanged, {});
        if (bAllFound && bAnyChanged &&
            VCHECK_EXPR(pNew != nullptr, "pNewPlot != NULL", "CSubView::AddYVarPlots 2")) {
            // Y goes directly behind the plot it was derived from, so [X] becomes [X, Y].
            m_PlotList.insert(next, pNew);
            if (bResidualHit)
                m_AllowedCommands.Set(MENU_SOURCE_RESIDUALS, 1);
        }
        it = next;
    }
    TakeCompanionID(
        m_State, [this] { return CompanionID(3); }, "CSubView::AddYVarPlots 3");
    UpdatePlotList();
    m_State.m_bShowCorrLoadings = bCorr;
}

// nWhich selects among the X plots: 0 removes them all, 1 those that start with kWaxPriX, 2 those
// that start with kWax. Any other value removes none. Plots that are not X plots stay in each
// case.
void CSubView::RemoveXVarPlots(int32_t nWhich)
{
    for (auto it = m_PlotList.begin(); it != m_PlotList.end();) {
        CPlot* p = *it;
        if (m_State.m_bIsInfluencePlot) {
            const auto next = Next(it);
            ChangeInfluencePlot(p, it);
            it = next;
            continue;
        }
        bool bRemove = false;
        if (IsXPlot(p)) {
            if (nWhich == 0)
                bRemove = true;
            else if (nWhich == 1)
                bRemove = FirstSpecIs(p, kWaxPriX);
            else if (nWhich == 2)
                bRemove = FirstSpecIs(p, kWax);
        }
        if (bRemove) {
            delete p;
            it = m_PlotList.erase(it);
        } else {
            ++it;
        }
    }
    // Variant 2 is requested whatever nWhich was, even when some X plots remain.
    TakeCompanionID(
        m_State, [this] { return CompanionID(2); }, "CSubView::RemoveXVarPlots");
    UpdatePlotList();
}

void CSubView::RemoveYVarPlots()
{
    for (auto it = m_PlotList.begin(); it != m_PlotList.end();) {
        CPlot* p = *it;
        // The residual menu is opened by AddYVarPlots and closed here. It stands before the
        // influence test, so that influence plots lose the menu as well.
        m_AllowedCommands.Set(MENU_SOURCE_RESIDUALS, 0);
        if (m_State.m_bIsInfluencePlot) {
            const auto next = Next(it);
            ChangeInfluencePlot(p, it);
            it = next;
            continue;
        }
        if (IsYPlot(p)) {
            delete p;
            it = m_PlotList.erase(it);
        } else {
            ++it;
        }
    }
    TakeCompanionID(
        m_State, [this] { return CompanionID(1); }, "CSubView::RemoveYVarPlots");
    UpdatePlotList();
}

// Replaces plots in place by what their look-up leads to, and reports whether any was replaced.
// lookUpFor is asked per plot; an empty function means that the plot stays. The order of the list
// is kept.
bool CSubView::SwapPlots(const std::function<LookUpFn(const CPlot*)>& lookUpFor,
                         const std::function<void(CVectorSpec&)>& adjust)
{
    bool bAnySwapped = false;
    for (auto it = m_PlotList.begin(); it != m_PlotList.end();) {
        CPlot* p = *it;
        // Fresh for each plot, so a plot without a counterpart does not keep the following ones
        // from being swapped.
        bool bAllFound = true, bAnyChanged = false;
        const LookUpFn look = lookUpFor(p);
        CPlot* pNew = nullptr;
        if (look) {
            pNew = AssociationPass(p, look, bAllFound, bAnyChanged, adjust);
        } else {
            bAllFound = false;
        }
        if (bAllFound && bAnyChanged) {
            bAnySwapped = true;
            delete p;
            // If the counterpart was found but could not be created, the old plot is already
            // deleted and its place is removed, so the list can get shorter. The swap still counts
            // as done.
            if (pNew) {
                *it = pNew;
                ++it;
            } else {
                it = m_PlotList.erase(it);
            }
        } else {
            ++it;
        }
    }
    return bAnySwapped;
}

// Uses m_pDocData without a test, so callers must have made sure of a document. A plot of variant
// 1 moves to its companion of variant 2 and the reverse; any other variant fails the check and
// keeps its identity.
void CSubView::MoveToCompanionAfterToggle(const char* /*sTagBase*/)
{
    const CPlotProperties* pProp = m_pDocData->m_PlotLookUp.Find(m_State.m_ePlotID);
    if (!VCHECK_EXPR(pProp != nullptr, "pProp != NULL", "CSubView::ToggleXYPlots 0"))
        return;
    if (pProp->m_nVariant == 1)
        m_State.m_ePlotID = CompanionID(2);
    else if (pProp->m_nVariant == 2)
        m_State.m_ePlotID = CompanionID(1);
    else
        VCHECK_EXPR(false, "FALSE", "CSubView::ToggleXYPlots 1");
    VCHECK_EXPR(m_State.m_ePlotID != pidUNDEFINED, "m_ePlotID != pidUNDEFINED", "CSubView::ToggleXYPlots 2");
}

void CSubView::SwapToCompanions(const std::function<LookUpFn(const CPlot*)>& lookUpFor)
{
    // When no plot was swapped, the identity must stay as well, or it would no longer match the
    // plots in the list.
    if (!SwapPlots(lookUpFor, {}))
        return;
    MoveToCompanionAfterToggle("CSubView::ToggleXYPlots");
    UpdatePlotList();
}

void CSubView::ToggleXYPlots(bool bToX)
{
    if (!m_pDocData)
        return;
    CMatrixLookUp& lu = m_pDocData->m_MatrixLookUp;
    const bool bLW = m_State.m_nPlotIDVariant != 0;
    const int32_t nMode = m_SubOpt.Get_nXVarMode();
    // With bToX, a plot that is not X goes to X, and a plot that is X but not Y goes to Y, so
    // repeated calls switch back and forth. Without bToX, plots that are not Y go to Y. A plot
    // counted as both X and Y is left alone either way.
    SwapToCompanions([&](const CPlot* p) -> LookUpFn {
        const bool bX = IsXPlot(p), bY = IsYPlot(p);
        if (bToX) {
            if (!bX)
                return AskX(lu, false, bLW, nMode);
            if (!bY)
                return Ask(lu, &CMatrixLookUp::GetAssYvar);
            return {};
        }
        if (!bY)
            return Ask(lu, &CMatrixLookUp::GetAssYvar);
        return {};
    });
}

void CSubView::ToggleXYPlots3D(bool bToX)
{
    if (!m_pDocData)
        return;
    CMatrixLookUp& lu = m_pDocData->m_MatrixLookUp;
    const bool bLW = m_State.m_nPlotIDVariant != 0;
    const int32_t nMode = m_SubOpt.Get_nXVarMode();
    const LookUpFn x3 = AskX(lu, true, bLW, nMode);
    SwapToCompanions([&](const CPlot* p) -> LookUpFn {
        // An X plot takes the three-way X look-up even without bToX; the Y look-up is left for
        // plots that are neither X nor Y.
        if (bToX || IsXPlot(p))
            return x3;
        if (!IsYPlot(p))
            return Ask(lu, &CMatrixLookUp::GetAssYvar);
        return {};
    });
}

// Swaps within the same plot identity: m_ePlotID is not moved to a companion, and the list is
// updated even if no plot changed.
void CSubView::SwapEveryPlot(bool (CMatrixLookUp::*get)(CVectorSpec&, bool*),
                             const std::function<void(CVectorSpec&)>& adjust)
{
    if (!m_pDocData)
        return;
    CMatrixLookUp& lu = m_pDocData->m_MatrixLookUp;
    SwapPlots([&](const CPlot*) -> LookUpFn { return Ask(lu, get); }, adjust);
    UpdatePlotList();
}

// 1 selects explained variance; any other value selects residual variance.
void CSubView::SetVariancePlots(int32_t nVariance)
{
    SwapEveryPlot(nVariance == 1 ? &CMatrixLookUp::GetAssExpVar : &CMatrixLookUp::GetAssResVar, {});
}

void CSubView::SetResidualPlots(int32_t nResiduals)
{
    // Studentized residuals have no component 0: a range that starts at 0 starts at 1 instead.
    const std::function<void(CVectorSpec&)> adjust = [nResiduals](CVectorSpec& s) {
        // Applies to studentized residuals only, and to range texts of at least two characters: a
        // lone "0" has no later component to start from and is left as it is.
        if (nResiduals != 2 || s.sIndexRange1.size() < 2 || s.sIndexRange1[0] != '0')
            return;
        // The text, the length and the start index must change together. For example "0-4" with
        // length 5 becomes "1-4" with length 4, and a start index of 0 becomes 1.
        s.sIndexRange1[0] = '1';
        s.nLength1 -= 1;
        if (s.nIndex1 == 0)
            s.nIndex1 = 1;
    };
    SwapEveryPlot(nResiduals == 1 ? &CMatrixLookUp::GetAssYRes : &CMatrixLookUp::GetAssStudRes, adjust);
}

// Has to follow changes to m_PlotList: it rebuilds the browser list and the plot numbers, and
// points m_pCurPlot at the last plot in the list. An empty list only clears the browser list and
// skips the rest.
void CSubView::UpdatePlotList()
{
    m_State.m_BrowserList.clear();
    if (m_PlotList.empty())
        return;
    const bool b3 = IsThreeWayResult() && (m_State.m_ePlotID == 72 || m_State.m_ePlotID == 7);
    int32_t k = 0;
    for (CPlot* p : m_PlotList) {
        // The segments overlay takes precedence over the three-way numbering; without either,
        // plots are numbered 0, 1, 2 in list order.
        if (m_State.m_bShowJKSegments) {
            SetJKPlotColor(p);
        } else if (b3) {
            // Y plots get 1 and X plots 0, except that a kWax plot also gets 1 when both kinds of
            // X variables are shown, to set it apart from the other X plot.
            if (FirstSpecIs(p, kQay))
                p->m_nPlotNo = 1;
            else if (FirstSpecIs(p, kWax))
                p->m_nPlotNo = (m_State.m_bPriXVar && m_State.m_bSecXVar) ? 1 : 0;
            else
                p->m_nPlotNo = 0;
        } else {
            p->m_nPlotNo = k;
        }
        ++k;
        CreateBrowserList(p->GetNoOfBrowserRecords());
        m_pCurPlot = p;
    }
    // The limits are taken over the finished list first, and a zoomed pane is then scaled again.
    CalculateMinMax();
    if (m_State.m_bZoomed)
        AutoScale();
    UpdateSiblings(0, nullptr);
}

void CSubView::SetJKPlotColor(CPlot* pPlot)
{
    if (!VCHECK_EXPR(m_State.m_bShowJKSegments, "m_bShowJKSegments", "CSubView::SetJKPlotColor-1") || !pPlot)
        return;
    // Codes 80 higher get a number 2 higher: 27, 28 and 30 give 0 while 107, 108 and 110 give 2,
    // and 29 gives 1 while 109 gives 3. A code added to one group needs its counterpart in the
    // other.
    switch (pPlot->GetVectorSpec(1).MatrixCode) {
    case 27:
    case 28:
    case 30:
        pPlot->m_nPlotNo = 0;
        break;
    case 29:
        pPlot->m_nPlotNo = 1;
        break;
    case 107:
    case 108:
    case 110:
        pPlot->m_nPlotNo = 2;
        break;
    case 109:
        pPlot->m_nPlotNo = 3;
        break;
    default:
        // An unlisted matrix fails the check but still gets number 0, so the plot does not keep an
        // old number.
        VCHECK_EXPR(false, "FALSE", "CSubView::SetJKPlotColor-2");
        pPlot->m_nPlotNo = 0;
        break;
    }
}
