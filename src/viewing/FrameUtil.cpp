/*
 * Drives the panes of a viewer frame: it asks the split layout for an arrangement, passes the
 * layout's requests on to the frame window, and marks subviews for drawing before their views are
 * invalidated. Init comes first, then CreateClient, which stores the document, the window and the
 * views as borrowed pointers. Pane numbers run from 0 to 6 and index views, subviews and Go To
 * commands alike. The active pane is read from the split layout, while m_nActiveView remembers
 * which pane was last made active through SetActiveView. NotifyActivePane tells the window about
 * changes, but stays silent until CreateClient has succeeded.
 */
#include "viewing/FrameUtil.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "results/ResData.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/ViewerView.h"

#include <string>

namespace {

inline constexpr int32_t kClassificationResult = 1031, kEffectsResult = 1020;
/// The classification table, whose choice has no "None".
inline constexpr int32_t kClassTablePlotID = 62;

// Indexed by the document's level number, so level 0 is "None" and level 4 is "5%". The two
// functions below convert between these numbers and positions in a shorter list, so the order here
// must not change.
const char* const kLevelTexts[] = {"None", "0.1%", "0.5%", "1%", "5%", "10%", "25%"};

// Decides from the plot identity alone and serves the tool bar's enabling. SetSignificanceLevel
// does not use it but asks the subview through UsesSignificanceLevel.
bool DependsOnLevel(int32_t nPlotID)
{
    return nPlotID == 42 || nPlotID == 56 || nPlotID == 57 || nPlotID == 58 || nPlotID == 62;
}

} // namespace

// Each case lists a run of levels, and the selection is the level minus the first level listed.
// Classification plots list 0 to 6, the classification table 1 to 6 and effects 2 to 5, so level 4
// becomes entry 4, 3 or 2. A level outside the run selects nothing, except in the table; other
// result types give an empty list.
SSignificanceChoice SignificanceChoice(int32_t nResultType, int32_t nActivePlotID, int32_t nLevel)
{
    SSignificanceChoice c;
    if (nResultType == kClassificationResult) {
        const bool bTable = nActivePlotID == kClassTablePlotID;
        if (!bTable)
            c.entries.emplace_back(kLevelTexts[0]);
        for (int32_t k = 1; k <= 6; ++k)
            c.entries.emplace_back(kLevelTexts[k]);
        if (!bTable) {
            c.nSelection = nLevel >= 0 && nLevel <= 6 ? nLevel : -1;
        } else if (nLevel >= 1 && nLevel <= 6) {
            c.nSelection = nLevel - 1;
        } else {
            // The table needs a level: 5 %.
            c.nSetLevel = 4;
            // Level 4 is entry 3 because the table's list starts at level 1. The document is not
            // changed here: FillSignificanceChoice passes nSetLevel on.
            c.nSelection = 3;
        }
    } else if (nResultType == kEffectsResult) {
        for (int32_t k = 2; k <= 5; ++k)
            c.entries.emplace_back(kLevelTexts[k]);
        c.nSelection = nLevel >= 2 && nLevel <= 5 ? nLevel - 2 : -1;
    }
    return c;
}

// The inverse of SignificanceChoice: it adds back the first level of the list. Entry 2 is level 3
// in the classification table, 2 in another classification plot and 4 for effects. The type and
// plot must be those the list was filled for, since the entry alone does not tell its offset.
int32_t SignificanceFromEntry(int32_t nResultType, int32_t nActivePlotID, int32_t nEntry)
{
    if (nEntry < 0)
        return -1;
    if (nResultType == kClassificationResult)
        return nActivePlotID == kClassTablePlotID ? nEntry + 1 : nEntry;
    if (nResultType == kEffectsResult)
        return nEntry + 2;
    return -1;
}

// Must run before CreateClient, which checks m_bInitCalled and hands m_bEmbedded to the views.
void CViewerFrameUtil::Init(bool bEmbedded)
{
    m_bEmbedded = bEmbedded;
    m_bInitCalled = true;
}

bool CViewerFrameUtil::CreateClient(CViewerDoc& doc, IViewerFrameWindow* pWindow,
                                    const std::array<CViewerView*, 7>& views)
{
    VCHECK_EXPR(m_bInitCalled, "m_bInitCalled", "CViewerFrameUtil::CreateClient 3");
    // Document and window are set before the layout is initialised, because the layout receives
    // this object as its ISplitWindow and its requests are forwarded to m_pWindow.
    m_pDoc = &doc;
    m_pWindow = pWindow;
    m_nFirstSV = doc.GetFirstSV();
    m_nLastSV = doc.GetLastSV();
    m_nViewFormat = doc.GetViewFormat();
    if (!m_Split.Initialize(m_nViewFormat, this))
        return false;
    m_apView = views;
    for (int32_t n = m_nFirstSV; n <= m_nLastSV; ++n)
        if (CViewerView* v = GetView(n))
            v->Initialize(this, m_bEmbedded, m_nContextMenu, n);
    // The smallest arrangement the layout allows comes first: pane 0 alone, else the double view
    // with pane 1, else the quadruple view with pane 3.
    if (m_Split.AllowsSingle())
        m_Split.SingleView(0);
    else if (m_Split.AllowsDouble())
        m_Split.DoubleView(1, true);
    else
        m_Split.QuadrupleView(3);
    // Cleared after the first layout, so that the pane changes it causes do not reach the window.
    // When the layout refuses the format, the flag stays set and NotifyActivePane remains silent.
    m_bInitializing = false;
    return true;
}

// ---- the split window's requests -----------------------------------------------------------------------

void CViewerFrameUtil::ShowPane(int32_t nPane, bool bShow)
{
    if (m_pWindow)
        m_pWindow->ShowPane(nPane, bShow);
}

void CViewerFrameUtil::MovePane(int32_t nPane, const SDevRect& r)
{
    if (m_pWindow)
        m_pWindow->MovePane(nPane, r);
}

void CViewerFrameUtil::InvalidateRect(const SDevRect& r, bool bErase)
{
    if (m_pWindow)
        m_pWindow->InvalidateSplit(r, bErase);
}

// The old view is told first, then the new one, and both calls get the new and the old pane
// number.
void CViewerFrameUtil::SetActiveView(int32_t n)
{
    const int32_t nOld = m_nActiveView;
    if (n == nOld)
        return;
    if (CViewerView* pOld = GetView(nOld))
        pOld->OnActivateView(false, n, nOld);
    // Stored before the new view is called, so that a nested request for the same pane ends at the
    // comparison above instead of recursing.
    m_nActiveView = n;
    if (CViewerView* pNew = GetView(n)) {
        pNew->OnActivateView(true, n, nOld);
    } else {
        // A pane without a view has nothing to carry the activation on, so the layout, the
        // document and the window are told from here.
        m_Split.ActivateMe(n);
        if (m_pDoc)
            m_pDoc->SetActiveSubView(n);
        NotifyActivePane();
    }
}

void CViewerFrameUtil::OnFrameActivated(bool bActive)
{
    m_bActive = bActive;
    if (!bActive)
        return;
    // The frame's activation activates its active view again.
    if (CViewerView* v = GetView(m_nActiveView))
        v->OnActivateView(true, m_nActiveView, m_nActiveView);
    NotifyActivePane();
}

void CViewerFrameUtil::NotifyActivePane()
{
    if (m_pWindow && !m_bInitializing)
        m_pWindow->ActivePaneChanged(ActivePane());
}

// ---- Go To and Copy To ---------------------------------------------------------------------------------

void CViewerFrameUtil::WindowGoto(int32_t n)
{
    // Pane 0 belongs to the single view, 1 and 2 to the double view, 3 to 6 to the quadruple view.
    // Go To 4 therefore shows the group of four with pane 4 passed as the one wanted.
    if (n == 0)
        m_Split.SingleView(0);
    else if (n == 1 || n == 2)
        m_Split.DoubleView(n, true);
    else if (n >= 3 && n <= 6)
        m_Split.QuadrupleView(n);
    else {
        VCHECK_EXPR(false, "n >= 0 && n <= 6", "CViewerFrameUtil::WindowGoto");
        return;
    }
    RecordGotoDefaults(n);
    NotifyActivePane();
}

void CViewerFrameUtil::RecordGotoDefaults(int32_t n)
{
    if (!m_pDoc || m_pDoc->GetDocType() != PM_PREDEFINED)
        return;
    auto* pre = dynamic_cast<CPreViewerDoc*>(m_pDoc);
    CResData* res = pre ? pre->GetResult() : nullptr;
    if (!res)
        return;
    CDirectory& dir = res->GetDefaultsDirectory();
    // All seven SUBVIEW entries get the same active pane n, but the plot identity is written just
    // for the pane gone to; the other entries keep the one they have.
    for (int32_t k = 0; k <= 6; ++k) {
        const std::string path = std::string(DIR_VIEWER_DEFAULTS) + "\\SETTINGS\\SUBVIEW" + std::to_string(k);
        dir.SetDirItemInt(path, "SubView", k);
        dir.SetDirItemInt(path, "ActiveView", n);
        if (k == n)
            if (CSubView* p = GetSubView(n))
                dir.SetDirItemInt(path, "PlotID", p->GetPlotID());
    }
}

void CViewerFrameUtil::WindowCopyTo(int32_t n)
{
    if (!m_pDoc || !EnableCopyTo(n))
        return;
    // The copy comes first, because WindowGoto makes n the active pane and ActivePane() would no
    // longer name the source. The redraw comes last for the same reason: it works on the pane that
    // is active by then.
    m_pDoc->CopySubView(ActivePane(), n);
    WindowGoto(n);
    RedrawActiveSubView(REDRAW_DRAW);
}

// A copy needs a plot in the active pane and a target other than that pane. A target outside the
// document's panes trips the check and counts as disabled.
bool CViewerFrameUtil::EnableCopyTo(int32_t n) const
{
    if (!VCHECK_EXPR(n >= m_nFirstSV && n <= m_nLastSV, "n >= m_nFirstSV && n <= m_nLastSV",
                     "CViewerFrameUtil::EnableCopyTo"))
        return false;
    const CSubView* a = GetActiveSubView();
    return a && a->HasPlot() && n != ActivePane();
}

// ---- panes and redraws -----------------------------------------------------------------------------------

CSubView* CViewerFrameUtil::GetSubView(int32_t n) const
{
    if (!m_pDoc || !VCHECK_EXPR(n >= m_nFirstSV && n <= m_nLastSV, "n >= m_nFirstSV && n <= m_nLastSV",
                                "CViewerFrameUtil::GetSubView"))
        return nullptr;
    return dynamic_cast<CSubView*>(m_pDoc->GetSubView(n));
}

CSubView* CViewerFrameUtil::GetActiveSubView() const
{
    const int32_t n = ActivePane();
    if (!VCHECK_EXPR(n >= m_nFirstSV && n <= m_nLastSV, "pSubView != NULL",
                     "CViewerFrameUtil::GetActiveSubView"))
        return nullptr;
    return GetSubView(n);
}

// Unlike GetSubView, this gives null for a number out of range without tripping a check, so
// callers may pass the initial -1 of m_nActiveView.
CViewerView* CViewerFrameUtil::GetView(int32_t n) const
{
    return n >= 0 && n <= 6 ? m_apView[static_cast<size_t>(n)] : nullptr;
}

void CViewerFrameUtil::RedrawActiveSubView(int32_t nKind)
{
    CViewerView* v = GetActiveView();
    CSubView* p = GetActiveSubView();
    if (!VCHECK_EXPR(v && p, "pView && pSubView", "CViewerFrameUtil::RedrawActiveSubView"))
        return;
    // The draw state is set before the window is invalidated, so that the paint forced by
    // UpdateNow finds it.
    p->m_nDrawState = nKind;
    v->GetWindow().Invalidate(true);
    v->GetWindow().UpdateNow();
}

void CViewerFrameUtil::RedrawVisibleSubviews(int32_t nKind)
{
    // In the single view the pane gets REDRAW_DRAW whatever nKind says and is updated at once;
    // with several panes each is marked with nKind and just invalidated.
    if (m_Split.GetMode() == SPLIT_SINGLE) {
        RedrawActiveSubView(REDRAW_DRAW);
        return;
    }
    for (const int32_t n : m_Split.VisiblePanes()) {
        CViewerView* v = GetView(n);
        CSubView* p = GetSubView(n);
        if (!VCHECK_EXPR(v && p, "pView && pSubView", "CViewerFrameUtil::RedrawVisibleSubviews 1"))
            continue;
        p->m_nDrawState = nKind;
        v->GetWindow().Invalidate(true);
    }
}

void CViewerFrameUtil::RedrawOne(int32_t n, int32_t nKind)
{
    if (!m_Split.IsVisible(n))
        return;
    CViewerView* v = GetView(n);
    CSubView* p = GetSubView(n);
    if (!VCHECK_EXPR(v && p, "pView && pSubView", "CViewerFrameUtil::RedrawOne 1"))
        return;
    p->m_nDrawState = nKind;
    v->GetWindow().Invalidate(false);
}

void CViewerFrameUtil::InvalidateVisibleSubviews()
{
    for (const int32_t n : m_Split.VisiblePanes())
        if (CViewerView* v = GetView(n))
            v->GetWindow().Invalidate(true);
}

void CViewerFrameUtil::GotoAndRedraw(int32_t n, bool bAll, int32_t nKind)
{
    // Going to the pane comes first, since both redraws depend on the arrangement and the active
    // pane it sets.
    WindowGoto(n);
    if (bAll)
        RedrawVisibleSubviews(nKind);
    else
        RedrawActiveSubView(nKind);
    if (CSubView* p = GetSubView(n))
        p->UpdateSiblings(0, nullptr);
}

void CViewerFrameUtil::ActivateToolTips()
{
    for (const int32_t n : m_Split.VisiblePanes())
        if (CViewerView* v = GetView(n); v && v->AreToolTipsOn())
            v->GetWindow().ToolTipsChanged();
}

void CViewerFrameUtil::OnPaletteNotify(int32_t nKind)
{
    if ((nKind != PALETTE_REALISED && nKind != PALETTE_CHANGED) || m_bInitializing)
        return;
    // The images hold the old colours: every visible pane is drawn again.
    for (const int32_t n : m_Split.VisiblePanes())
        if (CSubView* p = GetSubView(n))
            p->m_nDrawState = REDRAW_DRAW;
    InvalidateVisibleSubviews();
}

// ---- significance levels ---------------------------------------------------------------------------------

int32_t CViewerFrameUtil::GetResultType() const
{
    auto* pre =
        m_pDoc && m_pDoc->GetDocType() == PM_PREDEFINED ? dynamic_cast<CPreViewerDoc*>(m_pDoc) : nullptr;
    CResData* res = pre ? pre->GetResult() : nullptr;
    return res ? res->GetFileTypeCode() : -1;
}

int32_t CViewerFrameUtil::GetSignificanceLevel() const
{
    if (!VCHECK_EXPR(m_pDoc && m_pDoc->GetDocType() == PM_PREDEFINED, "PM_PREDEFINED",
                     "CViewerFrameUtil::GetSignificanceLevel"))
        return 0;
    return m_pDoc->m_DocData.m_nSignificanceLevel;
}

void CViewerFrameUtil::SetSignificanceLevel(int32_t nLevel)
{
    auto* pre =
        m_pDoc && m_pDoc->GetDocType() == PM_PREDEFINED ? dynamic_cast<CPreViewerDoc*>(m_pDoc) : nullptr;
    if (!VCHECK_EXPR(pre != nullptr, "PM_PREDEFINED", "CViewerFrameUtil::SetSignificanceLevel 1"))
        return;
    // The document takes the level before the panes are visited, so that plots rebuilt and ranges
    // recalculated below can work from the new one.
    pre->SetSignificanceLevel(nLevel);
    for (const int32_t n : m_Split.VisiblePanes()) {
        CSubView* p = GetSubView(n);
        if (!p || !p->HasPlot() || !p->UsesSignificanceLevel())
            continue;
        if (p->GetPlotID() == 42)
            p->RedoPlot();
        else if (p->HasSignificanceLimits())
            p->CalculateMinMax(); // the limit lines moved: the ranges follow them
        p->m_nDrawState = REDRAW_DRAW;
        if (CViewerView* v = GetView(n))
            v->GetWindow().Invalidate(true);
    }
    NotifyActivePane();
}

SSignificanceChoice CViewerFrameUtil::FillSignificanceChoice()
{
    const int32_t nType = GetResultType();
    const CSubView* a = m_pDoc ? GetSubView(ActivePane()) : nullptr;
    // Without a result the level is taken as 0, which avoids the check in GetSignificanceLevel
    // that fails for documents of another type.
    const int32_t nLevel = nType < 0 ? 0 : GetSignificanceLevel();
    SSignificanceChoice c = SignificanceChoice(nType, a ? a->GetPlotID() : 0, nLevel);
    // Setting the level notifies the window, which may ask for the choice again. With level 4 in
    // the document that second call sets nothing, so the exchange ends there.
    if (c.nSetLevel >= 0)
        SetSignificanceLevel(c.nSetLevel);
    return c;
}

void CViewerFrameUtil::OnSignificanceChosen(int32_t nEntry)
{
    const CSubView* a = m_pDoc ? GetSubView(ActivePane()) : nullptr;
    const int32_t nLevel = SignificanceFromEntry(GetResultType(), a ? a->GetPlotID() : 0, nEntry);
    if (nLevel >= 0)
        SetSignificanceLevel(nLevel);
}

bool CViewerFrameUtil::IsMainToolBarEnabled() const
{
    const int32_t n = ActivePane();
    // The range is tested here because GetSubView would trip its check for a pane number outside
    // the document's panes.
    const CSubView* a = m_pDoc && n >= m_nFirstSV && n <= m_nLastSV ? GetSubView(n) : nullptr;
    return a && a->HasPlot() && DependsOnLevel(a->GetPlotID());
}
