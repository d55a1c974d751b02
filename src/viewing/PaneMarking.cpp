/*
 * Sets marks on a pane's browser records and carries the changes to the document's sets, the other
 * panes and a linked viewer. Each operation flags records and gathers their numbers in the
 * just-marked and just-unmarked sets; Apply then merges these into the document, updates the panes
 * and notifies the link, in that order. The sets must be empty when an operation starts: the
 * whole-pane commands clear them themselves, while MarkInRect and ToggleAt leave that to the
 * caller. Outside predefined documents the marks stay on the records alone. The two adapter
 * classes at the end give this logic the real sub views and document.
 */
#include "viewing/PaneMarking.h"

#include "base/Assert.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "viewer/PreViewerDoc.h"
#include "viewer/ViewerDoc.h"
#include "viewing/PointerRules.h"

namespace {

/// Redraw states (as the pane view's).
constexpr int32_t kRedrawMarks = 1, kRedrawCopy = 3, kRedrawDraw = 4;

bool IsVarOrient(EMarkOrient o)
{
    return o == EMarkOrient::XVars || o == EMarkOrient::YVars;
}

bool IsDrawn(const CBrowserInfo& r)
{
    return !r.m_bHidden && r.m_bInside;
}

} // namespace

// --- CPaneMarking ---

bool CPaneMarking::IsResult() const
{
    // Gate for the document side: for other document types Add, Merge, UpdateAllPanes and Apply
    // return at once, while the records' own flags still change.
    return m_Doc.DocType() == PM_PREDEFINED;
}

// Starts a new operation, as changes left from the last one would be merged again. The records'
// flags are not touched.
void CPaneMarking::Clear()
{
    for (CSet* s : {&m_JustMarked, &m_JustUnmarked, &m_JustMarkedY, &m_JustUnmarkedY})
        *s = "";
}

bool CPaneMarking::CanMark(const CBrowserInfo& r) const
{
    // Keeps the rectangle and the reversal from changing records that are excluded or not on view.
    if (m_Pane.IsExcluded(r) || !IsDrawn(r))
        return false;
    // With plot ID 82 only the records of plot 1 take marks; a record of plot 2 is refused.
    return !(m_Pane.PlotID() == 82 && r.m_nPlotNo != 1);
}

void CPaneMarking::MarkRecord(CBrowserInfo& r, bool bMark)
{
    // The flag changes for each record passed in, but only numbers from 1 enter the change sets
    // and only drawn records reach the callback. A hidden record can thus be marked without a
    // repaint.
    r.m_bMarked = bMark;
    if (r.m_nElement > 0)
        Add(r, bMark);
    if (IsDrawn(r) && m_OnDrawMark)
        m_OnDrawMark(r, bMark);
}

void CPaneMarking::Add(const CBrowserInfo& r, bool bMark)
{
    if (!IsResult())
        return;
    // Samples and X-variables keep their own number. Y-variables are shifted behind the
    // X-variables so that one set can hold both, and Merge relies on this to split them again.
    int32_t n = r.m_nElement;
    CSet& a = bMark ? m_JustMarked : m_JustUnmarked;
    CSet& b = bMark ? m_JustMarkedY : m_JustUnmarkedY;
    if (IsThreeWayKind(m_Doc.ResultType())) {
        // Both three-way kinds number their Y-variables 1..Y; the combined set carries them
        // after the X-variables of the mode.
        if (m_Pane.IsThreeWayFlag() && m_Pane.ShowsYVariables()) {
            // For plot 2 the plain Y number goes to the Y set and the shifted one to the combined
            // set, the shift being the variable count of the mode. In mode 1 with NoOfPriX at 4,
            // element 2 puts 2 in the Y set and 6 in the combined one.
            const int32_t nMode = m_Pane.XVarMode();
            if (nMode == 1 && r.m_nPlotNo == 2) {
                b.Add(n);
                n += m_Doc.NoOfPriX();
            } else if (nMode == 2 && r.m_nPlotNo == 2) {
                b.Add(n);
                n += m_Doc.NoOfX();
            } else if (nMode == 0) {
                // Mode 0 has no X-variables in front, so the same number enters both sets.
                b.Add(n);
            }
        }
    } else if (m_Pane.PlotOrientation(r.m_nPlotNo) == EMarkOrient::YVars) {
        // With 10 X-variables, Y-variable 3 is collected as 13.
        n += m_Doc.NoOfX();
    }
    a.Add(n);
}

int32_t CPaneMarking::MarkInRect(const SDevRect& rect)
{
    // Puts the sides in order, so a rectangle dragged up or to the left works as well. The borders
    // count as inside.
    const SDevRect r = NormalizedRect(rect);
    int32_t nCount = 0;
    for (int32_t k = 0; k < m_Pane.NoOfRecords(); ++k) {
        CBrowserInfo* p = m_Pane.Record(k);
        if (!p || !CanMark(*p))
            continue;
        if (p->m_nPointX >= r.left && p->m_nPointX <= r.right && p->m_nPointY >= r.top &&
            p->m_nPointY <= r.bottom) {
            MarkRecord(*p, true);
            // Counts the records hit, including those that were marked before.
            ++nCount;
        }
    }
    return nCount;
}

bool CPaneMarking::ToggleAt(int32_t x, int32_t y)
{
    // Flips the record under the point, so a second click takes the mark off again. When nothing
    // is hit the change sets stay as they were and false is returned.
    CBrowserInfo* p = m_Pane.HitTest(x, y);
    if (!p || (m_Pane.PlotID() == 82 && p->m_nPlotNo != 1))
        return false;
    MarkRecord(*p, !p->m_bMarked);
    return true;
}

void CPaneMarking::MarkTestSamplesOnly()
{
    // Goes through all records, hidden ones included: test samples are marked and the others
    // unmarked, so both change sets can fill and together describe the new state.
    Clear();
    for (int32_t k = 0; k < m_Pane.NoOfRecords(); ++k)
        if (CBrowserInfo* p = m_Pane.Record(k))
            MarkRecord(*p, m_Pane.IsTestSample(*p));
}

void CPaneMarking::MarkSamplesAdvanced(const std::vector<uint8_t>& selected)
{
    Clear();
    // Numbers from the selection mean samples, so a pane whose first plot shows something else is
    // left alone. The sets are already cleared by then, and an Apply that follows merges nothing.
    if (!VCHECK_EXPR(FirstOrientation() == EMarkOrient::Samples, "m_pDocSubView->HasSampleOrientedPlots()",
                     "CViewerView::DoMarkSamplesAdvanced 12"))
        return;
    const int64_t nLen = static_cast<int64_t>(selected.size());
    for (int32_t k = 0; k < m_Pane.NoOfRecords(); ++k) {
        CBrowserInfo* p = m_Pane.Record(k);
        if (!p || (m_Pane.PlotID() == 82 && p->m_nPlotNo != 1) || p->m_nElement < 1)
            continue;
        // A record past the selection is left as it is.
        if (!VCHECK_EXPR(p->m_nElement - 1 < nLen, "nIdx <= nMaxIdx", "CViewerView::DoMarkSamplesAdvanced 3"))
            continue;
        // Elements count from 1 and the selection from 0: element 1 reads entry 0. With five
        // entries element 6 fails the check above, as 5 < 5 is false.
        MarkRecord(*p, selected[static_cast<size_t>(p->m_nElement - 1)] != 0);
    }
}

void CPaneMarking::MarkSignificantVariables(const std::vector<uint8_t>& flags)
{
    Clear();
    const int64_t nCount = static_cast<int64_t>(flags.size());
    for (int32_t k = 0; k < m_Pane.NoOfRecords(); ++k) {
        CBrowserInfo* p = m_Pane.Record(k);
        // Judged plot by plot, so in a pane of mixed plots only the records of X-variable plots
        // change.
        if (!p || m_Pane.IsExcluded(*p) || m_Pane.PlotOrientation(p->m_nPlotNo) != EMarkOrient::XVars ||
            p->m_nElement < 1)
            continue;
        // Guards the flag lookup below: a variable beyond the flags keeps the mark it has.
        if (!VCHECK_EXPR(p->m_nElement - 1 < nCount, "nIdx < nMaxIdx",
                         "CViewerView::DoMarkSignificantVariables 3"))
            continue;
        MarkRecord(*p, flags[static_cast<size_t>(p->m_nElement - 1)] != 0);
    }
    // Set last and even when no record changed; the other marking operations reset it.
    m_Doc.SetSignificantMarked(true);
}

void CPaneMarking::UnmarkAll()
{
    Clear();
    for (int32_t k = 0; k < m_Pane.NoOfRecords(); ++k) {
        CBrowserInfo* p = m_Pane.Record(k);
        if (!p)
            continue;
        // The callback runs only where a visible mark disappears, and before the flag is cleared.
        if (IsDrawn(*p) && p->m_bMarked && m_OnDrawMark)
            m_OnDrawMark(*p, false);
        p->m_bMarked = false;
    }
    m_Doc.SetSignificantMarked(false);
    if (!IsResult() || !m_Pane.HasPlot())
        return;
    // The sets are filled with whole ranges instead of record by record, so elements that have no
    // record in this pane are unmarked in the document too.
    const int32_t nX = m_Doc.NoOfX(), nY = m_Doc.NoOfY();
    const EMarkOrient o = FirstOrientation();
    if (o == EMarkOrient::Samples) {
        m_JustUnmarked.SetInterval(1, m_Doc.NoOfSamples());
    } else if (IsVarOrient(o)) {
        const bool bX = m_Pane.ShowsXVariables(), bY = m_Pane.ShowsYVariables();
        if (bX && bY) {
            // With 10 X- and 3 Y-variables this is 1 to 13; a pane of Y-variables alone gives 11
            // to 13, the numbering Add uses.
            m_JustUnmarked.SetInterval(1, nX + nY);
        } else if (bX) {
            // With one kind shown the first plot's orientation decides the range, even where it
            // differs from the option. The checks keep an empty range such as 1 to 0 from being
            // set.
            if (o == EMarkOrient::XVars && VCHECK_EXPR(nX > 0, "nNoOfX > 0", "CViewerView::DoUnmarkAll 1"))
                m_JustUnmarked.SetInterval(1, nX);
            else if (o == EMarkOrient::YVars &&
                     VCHECK_EXPR(nY > 0, "nNoOfY > 0", "CViewerView::DoUnmarkAll 2"))
                m_JustUnmarked.SetInterval(nX + 1, nX + nY);
        } else if (bY) {
            if (o == EMarkOrient::YVars && VCHECK_EXPR(nY > 0, "nNoOfY > 0", "CViewerView::DoUnmarkAll 2"))
                m_JustUnmarked.SetInterval(nX + 1, nX + nY);
            else if (o == EMarkOrient::XVars &&
                     VCHECK_EXPR(nX > 0, "nNoOfX > 0", "CViewerView::DoUnmarkAll 1"))
                m_JustUnmarked.SetInterval(1, nX);
        } else {
            VCHECK_EXPR(false, "FALSE", "CViewerView::DoUnmarkAll 3");
        }
    }
    // For three-way results Merge takes the Y-variables from m_JustUnmarkedY, numbered from 1, and
    // the others by mode, so the ranges are set again in that form.
    if (IsThreeWayKind(m_Doc.ResultType()) && o != EMarkOrient::Samples) {
        if (m_Pane.XVarMode() == 1)
            m_JustUnmarked.SetInterval(1, m_Doc.NoOfPriX());
        else if (m_Pane.XVarMode() == 2)
            m_JustUnmarked.SetInterval(1, nX);
        if (nY > 0)
            m_JustUnmarkedY.SetInterval(1, nY);
    }
}

void CPaneMarking::ReverseMarking()
{
    Clear();
    for (int32_t k = 0; k < m_Pane.NoOfRecords(); ++k) {
        CBrowserInfo* p = m_Pane.Record(k);
        // Records that cannot be marked are passed over and keep their state. As some marks go on
        // and others off, both change sets can fill.
        if (p && CanMark(*p))
            MarkRecord(*p, !p->m_bMarked);
    }
    m_Doc.SetSignificantMarked(false);
}

void CPaneMarking::MarkOutliers(const CSet& samples, const CSet& xVars, const CSet& yVars)
{
    Clear();
    // First pass, samples only: the outliers are marked and all other samples unmarked. With 10
    // samples and outliers 2 and 5, the unmarked set becomes 1, 3, 4 and 6 to 10.
    m_JustMarked = samples;
    if (m_Doc.NoOfSamples() > 0)
        m_JustUnmarked.SetInterval(1, m_Doc.NoOfSamples());
    m_JustUnmarked -= samples;
    ApplyForOrientation(true, false);
    // Sample and variable numbers both start at 1, so the sample sets must be gone before the
    // variable pass.
    Clear();
    // The Y numbers arrive already shifted behind the X-variables, so a plain union fits the range
    // 1 to NoOfX + NoOfY set below.
    m_JustMarked = xVars + yVars;
    const int32_t nVars = m_Doc.NoOfX() + m_Doc.NoOfY();
    if (nVars > 0)
        m_JustUnmarked.SetInterval(1, nVars);
    m_JustUnmarked -= m_JustMarked;
    m_Doc.SetSignificantMarked(false);
    ApplyForOrientation(false, true);
}

void CPaneMarking::Merge()
{
    if (!IsResult() || !m_Pane.HasPlot())
        return;
    const EMarkOrient o = FirstOrientation();
    if (o == EMarkOrient::Samples) {
        // Added first and subtracted second, here and below: an element found in both sets ends up
        // unmarked.
        m_Doc.MarkedSamples() += m_JustMarked;
        m_Doc.MarkedSamples() -= m_JustUnmarked;
        return;
    }
    const int32_t nX = m_Doc.NoOfX();
    if (IsThreeWayKind(m_Doc.ResultType())) {
        if (!IsVarOrient(o) && !m_Pane.IsThreeWayFlag())
            return;
        // The mode says which set the lower numbers belong to; in any mode other than 1 or 2 just
        // the Y-variables are merged. GetSubSet cuts off the shifted Y numbers, which come from
        // the separate Y sets instead.
        const int32_t nMode = m_Pane.XVarMode();
        if (nMode == 1) {
            const int32_t nP = m_Doc.NoOfPriX();
            m_Doc.MarkedPriX() += m_JustMarked.GetSubSet(1, nP);
            m_Doc.MarkedPriX() -= m_JustUnmarked.GetSubSet(1, nP);
        } else if (nMode == 2) {
            m_Doc.MarkedX() += m_JustMarked.GetSubSet(1, nX);
            m_Doc.MarkedX() -= m_JustUnmarked.GetSubSet(1, nX);
        }
        m_Doc.MarkedY() += m_JustMarkedY;
        m_Doc.MarkedY() -= m_JustUnmarkedY;
        return;
    }
    if (!IsVarOrient(o))
        return;
    // Splits the combined numbers at nX: with 10 X-variables, 4 goes to MarkedX and 13 to MarkedY.
    // MarkedY keeps the shifted number here, while the three-way branch above fills it with
    // numbers from 1.
    const CSet m1 = m_JustMarked.GetSubSet(1, nX);
    const CSet u1 = m_JustUnmarked.GetSubSet(1, nX);
    m_Doc.MarkedX() += m1;
    m_Doc.MarkedX() -= u1;
    m_Doc.MarkedY() += m_JustMarked - m1;
    m_Doc.MarkedY() -= m_JustUnmarked - u1;
}

void CPaneMarking::UpdateAllPanes(bool bSamOri, bool bVarOri, bool bForceCopy)
{
    if (!IsResult())
        return;
    for (int32_t n = m_Doc.FirstPane(); n <= m_Doc.LastPane(); ++n) {
        IMarkPane* p = m_Doc.Pane(n);
        // A pane that reports no change from UpdateMarking is not redrawn.
        if (!p || !p->HasPlot() || !p->UpdateMarking(m_JustMarked, m_JustUnmarked, bSamOri, bVarOri))
            continue;
        int32_t nState = kRedrawDraw;
        // Additional marks can be painted over the picture as it stands, but removing one needs
        // the picture copied back first, so any unmarked element or bForceCopy asks for the copy.
        // A pane that is not graphical is drawn in full.
        if (p->IsGraphical())
            nState = m_JustUnmarked.IsEmpty() && !bForceCopy ? kRedrawMarks : kRedrawCopy;
        m_Doc.RedrawPane(n, nState);
    }
}

void CPaneMarking::PassOn()
{
    IMarkLink* pLink = m_Doc.Link();
    if (!pLink)
        return;
    // Data documents send their marked samples without a type and are not asked for a dependency.
    if (m_Doc.DocType() == PM_DATA) {
        pLink->NotifyMarking(m_Doc.MarkedSamples());
        return;
    }
    if (!IsResult() || !pLink->HasDependency(4))
        return;
    const CSet none;
    // For results the type goes out before the set, so the receiver knows what the numbers mean.
    // The first argument stands for variables, the second for samples; with both false an empty
    // set follows.
    if (!m_Pane.HasPlot()) {
        pLink->NotifyMarkingType(false, false);
        pLink->NotifyMarking(none);
        return;
    }
    const EMarkOrient o = FirstOrientation();
    if (o == EMarkOrient::Samples) {
        pLink->NotifyMarkingType(false, true);
        pLink->NotifyMarking(m_Doc.MarkedSamples());
        return;
    }
    if (!IsVarOrient(o)) {
        pLink->NotifyMarkingType(false, false);
        pLink->NotifyMarking(none);
        return;
    }
    pLink->NotifyMarkingType(true, false);
    const bool bX = m_Pane.ShowsXVariables(), bY = m_Pane.ShowsYVariables();
    const bool bXOri = o == EMarkOrient::XVars;
    // Sends the document's full sets, not just the last change. When one kind is shown the first
    // plot's orientation picks the set, as in UnmarkAll.
    if (bX && bY)
        pLink->NotifyMarking(m_Doc.MarkedX() + m_Doc.MarkedY());
    else if (bX)
        pLink->NotifyMarking(bXOri ? m_Doc.MarkedX() : m_Doc.MarkedY());
    else if (bY)
        pLink->NotifyMarking(!bXOri ? m_Doc.MarkedY() : m_Doc.MarkedX());
    else
        pLink->NotifyMarking(none);
}

void CPaneMarking::Apply(bool bForceCopy)
{
    if (!IsResult())
        return;
    // Has to come before PassOn, which sends the document's sets and would otherwise send the old
    // marks.
    Merge();
    const EMarkOrient o = FirstOrientation();
    // The orientation of this pane's first plot tells the other panes whether the numbers are
    // samples or variables; the same number can stand for either.
    UpdateAllPanes(o == EMarkOrient::Samples, IsVarOrient(o), bForceCopy);
    PassOn();
}

void CPaneMarking::ApplyForOrientation(bool bSamOri, bool bVarOri)
{
    // Unlike Apply, this leaves out Merge, and the caller states the orientation, because
    // MarkOutliers hands over samples and variables whatever this pane shows.
    UpdateAllPanes(bSamOri, bVarOri, false);
    PassOn();
}

void CPaneMarking::TakeFromDocument()
{
    if (!IsResult() || !m_Pane.HasPlot())
        return;
    const CSet none;
    // Starts true so that the link is told even if the document has no marks to take over; only a
    // failed update of the pane holds the message back.
    bool bTaken = true;
    const EMarkOrient o = FirstOrientation();
    if (o == EMarkOrient::Samples && !m_Doc.MarkedSamples().IsEmpty()) {
        // Nothing is passed as unmarked, so marks the pane already has are not removed.
        bTaken = m_Pane.UpdateMarking(m_Doc.MarkedSamples(), none, true, false);
    } else if (IsVarOrient(o)) {
        const CSet vars = m_Doc.MarkedX() + m_Doc.MarkedY();
        if (!vars.IsEmpty())
            bTaken = m_Pane.UpdateMarking(vars, none, false, true);
    }
    if (bTaken)
        PassOn();
}

// --- CSubViewMarkPane ---

bool CSubViewMarkPane::HasPlot() const
{
    // The getter is asked in each method, as the sub view can change or be absent. Without one the
    // answers are false, 0, None, an empty rectangle or null, and the loops over records then run
    // zero times.
    const CSubView* p = m_Get();
    return p && p->HasPlot();
}

bool CSubViewMarkPane::IsGraphical() const
{
    const CSubView* p = m_Get();
    return p && p->m_State.m_bGraphic;
}

int32_t CSubViewMarkPane::PlotID() const
{
    const CSubView* p = m_Get();
    return p ? p->GetPlotID() : 0;
}

EMarkOrient CSubViewMarkPane::PlotOrientation(int32_t nPlotNo) const
{
    const CSubView* pane = m_Get();
    // Plot numbers run from 1 to GetNoOfPlots and are checked before the lookup. A number outside
    // that range gives None, which Add treats like a sample: no shift.
    const CPlot* p = pane && pane->HasPlot() && nPlotNo >= 1 && nPlotNo <= pane->GetNoOfPlots()
                         ? pane->GetPlot(nPlotNo)
                         : nullptr;
    if (!p)
        return EMarkOrient::None;
    if (p->IsSampleOriented())
        return EMarkOrient::Samples;
    if (p->IsXVarOriented())
        return EMarkOrient::XVars;
    if (p->IsYVarOriented())
        return EMarkOrient::YVars;
    return EMarkOrient::None;
}

bool CSubViewMarkPane::ShowsXVariables() const
{
    const CSubView* p = m_Get();
    return p && p->m_SubOpt.Get_bXVariables();
}

bool CSubViewMarkPane::ShowsYVariables() const
{
    const CSubView* p = m_Get();
    return p && p->m_SubOpt.Get_bYVariables();
}

bool CSubViewMarkPane::IsThreeWayFlag() const
{
    const CSubView* p = m_Get();
    return p && p->IsThreeWayResult();
}

int32_t CSubViewMarkPane::XVarMode() const
{
    const CSubView* p = m_Get();
    return p ? p->m_SubOpt.Get_nXVarMode() : 0;
}

SDevRect CSubViewMarkPane::PlotRect() const
{
    const CSubView* p = m_Get();
    return p ? p->m_State.m_rcFrame : SDevRect{};
}

int32_t CSubViewMarkPane::NoOfRecords() const
{
    const CSubView* p = m_Get();
    return p ? p->m_State.GetNoOfBrowserRecords() : 0;
}

CBrowserInfo* CSubViewMarkPane::Record(int32_t k)
{
    const CSubView* p = m_Get();
    return p ? p->m_State.RecordAt(k) : nullptr;
}

CBrowserInfo* CSubViewMarkPane::HitTest(int32_t x, int32_t y)
{
    const CSubView* p = m_Get();
    // Plot types 14 and 15 give no record for a point, so ToggleAt leaves them unchanged.
    if (!p || p->m_nCurPlotType == 14 || p->m_nCurPlotType == 15)
        return nullptr;
    return p->GetBrowserInfoAt(x, y);
}

bool CSubViewMarkPane::IsTestSample(const CBrowserInfo& r) const
{
    const CSubView* pane = m_Get();
    const CPlot* p = pane && r.m_nPlotNo >= 1 && r.m_nPlotNo <= pane->GetNoOfPlots()
                         ? pane->GetPlot(r.m_nPlotNo)
                         : nullptr;
    // Without a first vector that carries these flags no sample counts as a test sample, and
    // MarkTestSamplesOnly then unmarks all records.
    if (!p || !p->m_pVector1 || !p->m_pVector1->HasPropCalVal() || r.m_nElement < 1)
        return false;
    return p->m_pVector1->GetPropTestFlag(r.m_nElement, D_ROW) != 0;
}

bool CSubViewMarkPane::UpdateMarking(const CSet& marked, const CSet& unmarked, bool bSamOri, bool bVarOri)
{
    CSubView* p = m_Get();
    return p && p->UpdateMarking(marked, unmarked, bSamOri, bVarOri);
}

// --- CViewerMarkDocument ---

CViewerMarkDocument::CViewerMarkDocument(CViewerDoc& doc, std::function<void(int32_t, int32_t)> redraw,
                                         IMarkLink* pLink)
    : m_Doc(doc), m_Redraw(std::move(redraw)), m_pLink(pLink), m_Panes(MAX_SUBVIEWS)
{}

CViewerMarkDocument::~CViewerMarkDocument() = default;

int32_t CViewerMarkDocument::DocType() const
{
    return m_Doc.GetDocType();
}

int32_t CViewerMarkDocument::ResultType() const
{
    // A document of another class has no result type and reports 0; NoOfY does the same, which
    // leaves the X-variables as the whole variable range.
    const auto* p = dynamic_cast<const CPreViewerDoc*>(&m_Doc);
    return p ? p->GetFTC() : 0;
}

int32_t CViewerMarkDocument::NoOfSamples() const
{
    return m_Doc.m_DocData.m_nNumSam;
}

int32_t CViewerMarkDocument::NoOfX() const
{
    return m_Doc.m_DocData.m_nNumXVar;
}

int32_t CViewerMarkDocument::NoOfY() const
{
    const auto* p = dynamic_cast<const CPreViewerDoc*>(&m_Doc);
    return p ? p->GetNoOfY() : 0;
}

int32_t CViewerMarkDocument::NoOfPriX() const
{
    return m_Doc.m_DocData.m_nNumPriXVar;
}

CSet& CViewerMarkDocument::MarkedSamples()
{
    return m_Doc.GetMarkedSams();
}

CSet& CViewerMarkDocument::MarkedX()
{
    return m_Doc.GetMarkedXVars();
}

CSet& CViewerMarkDocument::MarkedY()
{
    return m_Doc.GetMarkedYVars();
}

CSet& CViewerMarkDocument::MarkedPriX()
{
    return m_Doc.GetMarkedPriXVars();
}

void CViewerMarkDocument::SetSignificantMarked(bool b)
{
    m_Doc.m_bSignifXMarked = b;
}

bool CViewerMarkDocument::IsSignificantMarked() const
{
    return m_Doc.m_bSignifXMarked;
}

int32_t CViewerMarkDocument::FirstPane() const
{
    return m_Doc.GetFirstSV();
}

int32_t CViewerMarkDocument::LastPane() const
{
    return m_Doc.GetLastSV();
}

IMarkPane* CViewerMarkDocument::Pane(int32_t n)
{
    // Slots run from 0 to MAX_SUBVIEWS - 1. Null is returned outside that range and for a slot
    // without a CSubView, and UpdateAllPanes passes over it.
    if (n < 0 || n >= MAX_SUBVIEWS)
        return nullptr;
    auto* p = dynamic_cast<CSubView*>(m_Doc.GetSubView(n));
    if (!p)
        return nullptr;
    auto& slot = m_Panes[static_cast<size_t>(n)];
    // The adapter is kept per slot and rebuilt when the document has put another sub view there.
    // The slot owns it, so a returned pointer holds only until the slot is replaced or this object
    // is destroyed.
    if (!slot || slot->Get() != p)
        slot = std::make_unique<CSubViewMarkPane>(*p);
    return slot.get();
}

void CViewerMarkDocument::RedrawPane(int32_t n, int32_t nState)
{
    // Without a redraw function the panes' marks still change, but no repaint is asked for.
    if (m_Redraw)
        m_Redraw(n, nState);
}
