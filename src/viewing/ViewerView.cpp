/*
 * Paints one pane of a viewer window by way of an off-screen image. A paint either copies what the
 * image holds or first draws the pane's plots into it, and marks and the user's draw items then go
 * onto the screen over the copy. The sub-view's m_nDrawState chooses between the two, so commands
 * set that state and invalidate the window instead of drawing themselves. s_nDrawing is shared by
 * the views: while one of them draws, paints of others copy their image and queue the view for
 * DrawDeferred. Initialize has to find the sub-view first, as the drawing works on it.
 */
#include "viewing/ViewerView.h"

#include "base/Assert.h"
#include "platform/UserHooks.h"
#include "plotting/Layout.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "plotting/UserDC.h"
#include "plotting/ViewerContext.h"
#include "sets/Set.h"
#include "store/ViewerDefs.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/FrameUtil.h"
#include "viewing/PaneMarking.h"
#include "viewing/ViewerTable.h"

#include <algorithm>

bool IsTablePlotType(int32_t nPlotType)
{
    // The range relies on the order of the PT_NUM constants: a type numbered between the two ends
    // counts as a table. PT_NUM_CROSSCORR is tested by itself.
    return (nPlotType >= PT_NUM_ANOVA && nPlotType <= PT_NUM_CLASS) || nPlotType == PT_NUM_CROSSCORR;
}

std::string DrawingStatusText(int32_t nPlotType)
{
    std::string s = "Drawing " + GetStrPlotType(nPlotType);
    // Table types get no hint about ESC; DrawIntoImage starts no blit timer for them either.
    if (!IsTablePlotType(nPlotType))
        s += " - press ESC to abort!";
    return s;
}

namespace {

/// Puts the previous status text back on every way out.
class CStatusText {
public:
    // SetStatusText hands back the text it replaces, which is kept for the destructor. With bShow
    // false neither end touches the status line.
    CStatusText(CViewerView& view, const std::string& s, bool bShow) : m_view(view), m_bShown(bShow)
    {
        if (m_bShown)
            m_sPrev = m_view.SetStatusText(s);
    }
    ~CStatusText()
    {
        if (m_bShown)
            m_view.SetStatusText(m_sPrev);
    }
    // A copy would put the old text back a second time, perhaps over a newer one.
    CStatusText(const CStatusText&) = delete;
    CStatusText& operator=(const CStatusText&) = delete;

private:
    CViewerView& m_view;
    bool m_bShown;
    std::string m_sPrev;
};

// Pairs each begin with one end, also when DrawIntoImage returns early after a failed drawing.
class CWaitCursor {
public:
    explicit CWaitCursor(bool bShow) : m_bShown(bShow)
    {
        if (m_bShown)
            plat::Hooks().BeginWaitCursor();
    }
    ~CWaitCursor()
    {
        if (m_bShown)
            plat::Hooks().EndWaitCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_bShown;
};

} // namespace

CViewerView::CViewerView(CViewerDoc& doc, IPaneWindow& window) : m_Doc(doc), m_Window(window) {}

// Raised and lowered by SDrawingFlag in OnDraw; above 0 means that some view is drawing into its
// image.
int CViewerView::s_nDrawing = 0;

// Views whose paint was held back. The pointers are not owned: CopyOnly enters a view at most once
// and the destructor takes it out.
std::vector<CViewerView*>& CViewerView::Deferred()
{
    static std::vector<CViewerView*> views;
    return views;
}

void CViewerView::DrawDeferred()
{
    // The queue is kept while a pane draws or the printer is the output device, because a repaint
    // asked for now could be held back again. The end of a later drawing may call this once more.
    if (s_nDrawing > 0 || CUserDC::GetOutDevice() == ODEV_PRINTER)
        return;
    // The list is taken out before the loop, so a view that queues itself again lands in the
    // emptied list and not in the one being walked.
    const std::vector<CViewerView*> views = std::move(Deferred());
    Deferred().clear();
    for (CViewerView* p : views)
        p->m_Window.Invalidate(false);
}

CViewerView::~CViewerView()
{
    // A view that dies while waiting must leave the queue, or DrawDeferred would call through a
    // dangling pointer.
    auto& d = Deferred();
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
}

// Ties the view to one of the document's panes, 0 to 6. A null pFrame is reported but does not
// make the call fail, which is why the other methods test m_pFrame before using it. A pane number
// out of range, or a sub-view that is not a CSubView, returns false.
bool CViewerView::Initialize(CViewerFrameUtil* pFrame, bool bEmbedded, uint32_t uContextMenuID, int32_t nPane)
{
    m_bEmbedded = bEmbedded;
    m_uContextMenuID = uContextMenuID;
    VCHECK_EXPR(pFrame != nullptr, "pFrame != NULL", "CViewerView::Initialize 1");
    m_pFrame = pFrame;
    if (!VCHECK_EXPR(nPane >= 0 && nPane <= 6, "m_nSubViewNo >= 0 && m_nSubViewNo <= 6",
                     "CViewerView::Initialize 2"))
        return false;
    m_nSubViewNo = nPane;
    m_pDocSubView = dynamic_cast<CSubView*>(m_Doc.GetSubView(nPane));
    return VCHECK_EXPR(m_pDocSubView != nullptr, "m_pDocSubView", "CViewerView::Initialize 3");
}

// False also when there is no sub-view, so m_pDocSubView may be used without a further test once
// this is true.
bool CViewerView::HasPlot() const
{
    return m_pDocSubView && m_pDocSubView->HasPlot();
}

bool CViewerView::IsGraphical() const
{
    return m_pDocSubView && m_pDocSubView->m_State.m_bGraphic;
}

void CViewerView::OnInitialUpdate()
{
    if (m_nSubViewNo == 0 &&
        VCHECK_EXPR(m_pFrame != nullptr, "pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CSplitWnd))",
                    "CViewerView::InitialUpdate-1")) {
        // Sizing the frame to the document's extent is moot: the frames are tabs.
        CSplitLayout& split = m_pFrame->Split();
        // The first group with a bit set wins: a mask of 0x07 gives the single view, and 0x84
        // gives DoubleView(1, true). With none of the bits 0x01 to 0x40 set the split stays as it
        // is.
        const uint32_t mask = m_Doc.GetPaneMask();
        if (mask & 0x1u)
            split.SingleView(0);
        else if (mask & 0x6u)
            split.DoubleView(1, (mask & 0x80u) != 0);
        else if (mask & 0x78u)
            split.QuadrupleView(3);
        if (!m_bEmbedded)
            m_pFrame->WindowGoto(m_Doc.GetInitialSV());
    }
    InvalidatePane();
}

void CViewerView::OnActivateView(bool bActivate, int32_t nActivated, int32_t nDeactivated)
{
    if (!m_pFrame)
        return;
    if (!bActivate) {
        m_Doc.SetActiveSubView(m_pFrame->ActivePane());
        return;
    }
    // The split is told before ActivePane is read, so that the document gets the pane that holds
    // after the switch.
    m_pFrame->Split().ActivateMe(m_nSubViewNo);
    m_Doc.SetActiveSubView(m_pFrame->ActivePane());
    m_Window.SetFocus();
    if (!m_pDocSubView)
        return;
    // The text-warnings bar shows the result of the pane that has become active.
    if (m_Doc.GetDocType() == PM_PREDEFINED) {
        const std::string sTitle = m_Doc.GetExtraTitle();
        m_pDocSubView->UpdateSiblings(3, &sTitle);
    }
    // Equal numbers mean the active pane has not changed, so the siblings need no update.
    if (nActivated != nDeactivated)
        m_pDocSubView->UpdateSiblings(0, nullptr);
    if (HasPlot())
        ViewerCurViewerDefs().SetDefaultOptions(m_pDocSubView->GetSubOpt(), m_pDocSubView->m_nCurPlotType,
                                                true, true, true, false);
    m_pFrame->NotifyActivePane();
}

// Both flags may come in one call; the options are dealt with before the colours, and one redraw
// at the end serves both.
void CViewerView::OnViewerSettingsChanged(uint32_t nFlags)
{
    if (!HasPlot() || (nFlags & (SETTINGS_PLOT_OPTIONS | SETTINGS_COLOURS)) == 0)
        return;
    CSubView& pane = *m_pDocSubView;
    if (nFlags & SETTINGS_PLOT_OPTIONS) {
        CSubOpt& opt = pane.GetSubOpt();
        // Kept because GetDefaultOptions writes into opt; the layout is changed only when its
        // number differs afterwards.
        const int32_t nLayout = opt.Get_nPlotLayout();
        // The pane's sources and grouping stay; the look follows the new defaults.
        ViewerCurViewerDefs().GetDefaultOptions(opt, pane.m_nCurPlotType, false, false);
        if (opt.Get_nPlotLayout() != nLayout)
            pane.ChangeLayout();
    }
    if (nFlags & SETTINGS_COLOURS) {
        // A new image is needed even at the same size: it is filled with the current background
        // colour and its making sets REDRAW_DRAW.
        MakeNewDIB(m_nClientWidth, m_nClientHeight);
        if (pane.IsAllowed(CMD_VIEW_GRAPHIC) && pane.IsAllowed(CMD_VIEW_NUMERIC))
            pane.RecreateNumLayout();
    }
    InvalidatePane();
    m_Doc.NotifyChange(2, true);
}

// ---- the image ---------------------------------------------------------------------------------------

void CViewerView::MakeNewDIB(int32_t cx, int32_t cy)
{
    m_pImage.reset();
    // The image is at least one pixel each way, but the size asked for is what is remembered. A
    // client width of 0 gives an image 1 wide with m_nDIBWidth 0, so EnsureImage finds the sizes
    // equal and does not make it anew at each drawing.
    m_pImage = m_Window.MakeImage(std::max(cx, 1), std::max(cy, 1));
    m_nDIBWidth = cx;
    m_nDIBHeight = cy;
    // The new image holds no drawing yet, so the next paint must draw and not just copy.
    if (VCHECK_EXPR(m_pDocSubView != nullptr, "m_pDocSubView", "CViewerView::MakeNewDIB 3"))
        m_pDocSubView->m_nDrawState = REDRAW_DRAW;
    FillImage(CUserDC::GetBkgndColor());
}

// Fits the image to the client area right before a drawing. This catches the sizes OnSize passed
// over, in a hidden frame or during a drawing.
void CViewerView::EnsureImage()
{
    const auto size = m_Window.ClientSize();
    m_nClientWidth = size[0];
    m_nClientHeight = size[1];
    if (!m_pImage || m_nDIBWidth != size[0] || m_nDIBHeight != size[1])
        MakeNewDIB(size[0], size[1]);
}

void CViewerView::FillImage(PlotColor c)
{
    if (m_pImage)
        m_pImage->Fill(c);
}

void CViewerView::OnSize(bool bMinimized, int32_t cx, int32_t cy)
{
    // A tab in the background keeps its image; the next paint makes it fit.
    if (!m_Window.IsFrameShown())
        return;
    // An image that already has this size keeps its drawing, which saves a redraw.
    if (bMinimized || cx < 1 || cy < 1 || (m_pImage && cx == m_nDIBWidth && cy == m_nDIBHeight))
        return;
    // The image being drawn into stays; the paint after the drawing makes it fit.
    if (m_bDrawing) {
        // SDrawingFlag finds this flag when the drawing ends and asks for another paint, in which
        // EnsureImage takes the new size.
        m_bResizedWhileDrawing = true;
        return;
    }
    m_nClientWidth = cx;
    m_nClientHeight = cy;
    // The first size draws at once; later ones wait until the size has been still.
    if (m_bDragFullWindows && m_pImage) {
        // Each further size restarts the timer, so the wait counts from the last one. Until
        // OnTimer clears m_bRepaintPending, CopyOnly answers paints with the image as it is.
        if (m_nRepaintTimer)
            m_Window.KillTimer(TIMER_REPAINT);
        m_Window.StartTimer(TIMER_REPAINT, TIMER_REPAINT_MS);
        m_nRepaintTimer = TIMER_REPAINT;
        m_bRepaintPending = true;
    }
    MakeNewDIB(cx, cy);
}

void CViewerView::OnTimer(int32_t nId)
{
    if (nId == TIMER_REPAINT) {
        // The flag has to be down when the paint comes, or CopyOnly would hold the drawing back
        // again.
        m_bRepaintPending = false;
        if (m_nRepaintTimer)
            m_Window.KillTimer(TIMER_REPAINT);
        m_nRepaintTimer = 0;
        m_Window.Invalidate(true);
    } else if (nId == TIMER_BLIT && m_bDrawing) {
        // The paint this asks for copies the partly drawn image.
        m_Window.Invalidate(false);
        // The paint arrives while m_bDrawing is set, so CopyOnly answers it and the drawing is not
        // entered a second time.
        m_Window.UpdateNow();
    }
}

// Called by both DrawIntoImage and SDrawingFlag for one drawing; the zeroed id makes the second
// call harmless.
void CViewerView::KillBlitTimer()
{
    if (m_nBlitTimer)
        m_Window.KillTimer(TIMER_BLIT);
    m_nBlitTimer = 0;
}

// Returns true when the paint has been answered without drawing, and OnDraw must then stop. That
// is so while a resize settles, while this or another view draws, and during a print job if this
// pane needs a new drawing.
bool CViewerView::CopyOnly(IPaneScreen& screen)
{
    // A paint that may not draw still shows what the image holds (a window is never left unpainted).
    const bool bPrintJob =
        CUserDC::GetOutDevice() == ODEV_PRINTER && HasPlot() && m_pDocSubView->m_nDrawState == REDRAW_DRAW;
    // Another pane drawing now, or a print job: this one draws when that has ended.
    const bool bOther = !m_bDrawing && s_nDrawing > 0;
    // If pane A draws, s_nDrawing is 1. A paint of pane B then has bOther true and is queued,
    // while a timer paint of A itself has bOther false and just copies, since A's own drawing will
    // finish the job.
    if ((bOther || bPrintJob) && std::find(Deferred().begin(), Deferred().end(), this) == Deferred().end())
        Deferred().push_back(this);
    if (!m_bRepaintPending && !m_bDrawing && !bPrintJob && !bOther)
        return false;
    if (m_pImage) {
        m_pImage->Flush();
        screen.CopyImage(*m_pImage, m_nClientWidth, m_nClientHeight);
    } else {
        screen.FillBackground(CUserDC::GetBkgndColor());
    }
    return true;
}

void CViewerView::OnDraw(IPaneScreen& screen)
{
    if (!m_pDocSubView)
        return;
    CSubView& pane = *m_pDocSubView;
    // In rotate mode a drawing goes without status text, wait cursor, blit timer, tips and marks.
    const bool bStatus = !pane.m_State.m_bRotateMode;
    if (CopyOnly(screen))
        return;
    if (!pane.HasPlot()) {
        screen.FillBackground(CUserDC::GetBkgndColor());
        CStatusText status(*this, "Clearing Browser Information", true);
        UpdateBrowserInfo(false);
        return;
    }
    // A numeric display without its table shows the graph; a pane without a layout for its plots
    // (a type not built yet) keeps them and shows the background.
    if (!pane.m_State.m_bGraphic && !pane.m_pNumLayout && pane.m_pPlotLayout)
        pane.ShowGraphic();
    if (!pane.FindLayout()) {
        screen.FillBackground(CUserDC::GetBkgndColor());
        UpdateBrowserInfo(false);
        return;
    }
    // A table highlights the document's marked samples and variables.
    if (!pane.m_State.m_bGraphic)
        if (ITableLayout* pTable = PaneTableLayout(pane))
            pTable->SetMarkedSets(m_Doc.GetMarkedSams(), m_Doc.GetMarkedXVars(), m_Doc.GetMarkedYVars());
    // Brackets the drawing on every way out, including the early return after a failure.
    struct SDrawingFlag {
        CViewerView& v;
        explicit SDrawingFlag(CViewerView& view) : v(view)
        {
            v.m_bDrawing = true;
            ++s_nDrawing;
        }
        ~SDrawingFlag()
        {
            v.KillBlitTimer();
            v.m_bDrawing = false;
            if (v.m_bResizedWhileDrawing) {
                v.m_bResizedWhileDrawing = false;
                v.m_Window.Invalidate(true);
            }
            // The count must fall first, because DrawDeferred returns at once while it is above 0.
            if (--s_nDrawing == 0)
                DrawDeferred();
        }
    } drawing(*this);
    EnsureImage();
    if (pane.m_nDrawState == REDRAW_DRAW) {
        DrawIntoImage(bStatus);
        if (m_bDrawFailed) {
            screen.FillBackground(CUserDC::GetBkgndColor());
            return;
        }
    }
    if (pane.m_nDrawState > 2)
        screen.CopyImage(*m_pImage, m_nClientWidth, m_nClientHeight);
    // Marks go onto the screen's surface and not into the image, so changed marks need no new
    // drawing: OnUpdate answers HINT_MARKS with REDRAW_COPY.
    if (bStatus && pane.m_nDrawState > REDRAW_NONE) {
        MarkFromDocument();
        COutDeviceScope device(ODEV_SCREEN);
        CUserDC dc(screen.Surface(), false, m_nClientWidth, m_nClientHeight, GetFgColor(), GetBkColor());
        MarkAll(dc);
    }
    // The user's draw items go over the image copy and the marks.
    if (pane.m_nDrawState > REDRAW_NONE && pane.m_State.m_bGraphic) {
        COutDeviceScope device(ODEV_SCREEN);
        pane.DrawDrawings(screen.Surface());
    }
    // Later paints copy the image until something sets REDRAW_DRAW again, as InvalidatePane and
    // MakeNewDIB do.
    pane.m_nDrawState = REDRAW_COPY;
}

// Draws the pane's layout into the image and leaves the outcome in m_bDrawFailed. The image must
// already fit the client area, so OnDraw calls EnsureImage first.
void CViewerView::DrawIntoImage(bool bStatus)
{
    CSubView& pane = *m_pDocSubView;
    m_bDrawFailed = false;
    CWaitCursor wait(bStatus);
    CLayout* pLayout = pane.FindLayout();
    const int32_t nType = pLayout ? pLayout->m_nPlotType : pane.m_nCurPlotType;
    const bool bTable = IsTablePlotType(nType);
    CSubView::EDrawResult result = CSubView::EDrawResult::Failed;
    {
        // The block ends this text before the next status text is set, so each one puts back the
        // text that stood before it.
        CStatusText status(*this, DrawingStatusText(nType), bStatus);
        if (bStatus && !bTable) {
            m_Window.StartTimer(TIMER_BLIT, TIMER_BLIT_MS);
            m_nBlitTimer = TIMER_BLIT;
        }
        COutDeviceScope device(ODEV_SCREEN);
        CUserDC dc(m_pImage->Surface(), false, m_nClientWidth, m_nClientHeight, GetFgColor(), GetBkColor());
        result = pane.DrawThrough(dc, this, &m_nBlitTimer);
        KillBlitTimer();
    }
    if (result == CSubView::EDrawResult::Failed) {
        // The layout has told the user why; the pane shows the background from now on.
        pane.RemoveAllPlots();
        m_bDrawFailed = true;
        UpdateBrowserInfo(false);
        FillImage(CUserDC::GetBkgndColor());
        if (m_pFrame)
            m_pFrame->NotifyActivePane();
        return;
    }
    m_pImage->Flush();
    if (bStatus) {
        CStatusText status(*this, "Updating Browser Information", true);
        // Tips are built just for a graph whose drawing is Done; any other result, or a table,
        // turns them off.
        UpdateBrowserInfo(result == CSubView::EDrawResult::Done && pane.m_State.m_bGraphic);
        if (m_pFrame)
            m_pFrame->NotifyActivePane();
    } else {
        UpdateBrowserInfo(false);
    }
}

void CViewerView::MarkFromDocument()
{
    CSubView& pane = *m_pDocSubView;
    if (!pane.m_State.m_bRemark)
        return;
    // The request is used up here, so later paints leave the pane's marks alone until m_bRemark is
    // set again.
    pane.m_State.m_bRemark = false;
    if (m_Doc.GetDocType() == PM_PREDEFINED) {
        // The result's marks, passed on to the linked documents as a marking action would.
        if (m_pMarking) {
            m_pMarking->TakeFromDocument();
        } else {
            CViewerMarkDocument doc(m_Doc, [](int32_t, int32_t) {});
            CSubViewMarkPane markPane(pane);
            CPaneMarking(doc, markPane).TakeFromDocument();
        }
        return;
    }
    const CSet none;
    // X- and Y-variables are tried only when the call for the samples returns false.
    if (!pane.UpdateMarking(m_Doc.GetMarkedSams(), none, true, false)) {
        pane.UpdateMarking(m_Doc.GetMarkedXVars(), none, false, true);
        pane.UpdateMarking(m_Doc.GetMarkedYVars(), none, false, true);
    }
}

void CViewerView::OnUpdate(int32_t nHint, const CSet* pPanes)
{
    // During a pending resize the state must stay untouched: MakeNewDIB has set REDRAW_DRAW, and a
    // marks hint would lower it to REDRAW_COPY and lose the drawing.
    if (!m_pDocSubView || m_bRepaintPending) {
        m_Window.Invalidate(true);
        return;
    }
    if (nHint == HINT_REDRAW) {
        m_pDocSubView->m_nDrawState = REDRAW_DRAW;
        m_Window.Invalidate(false);
    } else if (nHint == HINT_MARKS) {
        // A missing set counts as empty.
        if (VCHECK_EXPR(pPanes != nullptr, "pHint != NULL", "CViewerView::OnUpdate") &&
            pPanes->HasMember(m_nSubViewNo)) {
            m_pDocSubView->m_nDrawState = REDRAW_COPY;
            m_Window.Invalidate(false);
        }
    } else {
        m_Window.Invalidate(true);
    }
}

// Asks for a new drawing; invalidating the window alone could be answered with a copy of the old
// image.
void CViewerView::InvalidatePane()
{
    if (m_pDocSubView)
        m_pDocSubView->m_nDrawState = REDRAW_DRAW;
    m_Window.Invalidate(true);
}

// Rebuilds the tips from the browser records. The old tips go first, so each way out leaves none
// from an earlier drawing, and the window is told in every case.
void CViewerView::UpdateBrowserInfo(bool bEnable)
{
    m_ToolTips.clear();
    if (!HasPlot() || !bEnable) {
        m_bToolTipsOn = false;
        m_bObjectInfo = false;
        m_Window.ToolTipsChanged();
        return;
    }
    const CSubViewState& s = m_pDocSubView->m_State;
    if (IsBrowserDisabled(s.GetNoOfBrowserRecords())) {
        // Too many points for tips; a click still describes the point under the pointer.
        m_bToolTipsOn = false;
        m_bObjectInfo = true;
        m_Window.ToolTipsChanged();
        return;
    }
    // Ids run from 1 without gaps over the records that are kept: of three records with the second
    // hidden, the first gets 1 and the third 2. Null records and those outside are skipped as
    // well.
    int32_t nId = 0;
    for (const auto& rec : s.m_BrowserList)
        if (rec && !rec->m_bHidden && rec->m_bInside)
            m_ToolTips.push_back({++nId, rec->m_rcHit, rec->m_sLabel.empty() ? rec->m_sName : rec->m_sLabel});
    m_bToolTipsOn = true;
    m_bObjectInfo = true;
    m_Window.ToolTipsChanged();
}

// The list of tips is kept while they are inactive, so switching back needs no rebuild.
void CViewerView::ActivateToolTip(bool bActive)
{
    if (m_bToolTipActive == bActive)
        return;
    m_bToolTipActive = bActive;
    m_Window.ToolTipsChanged();
}

std::string CViewerView::ToolTipAt(int32_t x, int32_t y) const
{
    if (!m_bToolTipsOn || !m_bToolTipActive)
        return {};
    // Where rectangles overlap, the earlier record in the list wins.
    for (const SToolTip& t : m_ToolTips)
        if (RectContains(t.rect, x, y))
            return t.text;
    return {};
}

// ---- what the commands use -------------------------------------------------------------------------

CPreViewerDoc* CViewerView::GetPreDocument() const
{
    if (!VCHECK_EXPR(m_Doc.GetDocType() == PM_PREDEFINED, "pDoc->GetDocType() == PM_PREDEFINED",
                     "CViewerView::GetPreDocument-1"))
        return nullptr;
    // Null also when the document reports the right type but is not a CPreViewerDoc.
    return dynamic_cast<CPreViewerDoc*>(&m_Doc);
}

CViewerDoc* CViewerView::GetGenDocument() const
{
    if (!VCHECK_EXPR(m_Doc.GetDocType() == PM_GENERAL, "pDoc->GetDocType() == PM_GENERAL",
                     "CViewerView::GetGenDocument"))
        return nullptr;
    return &m_Doc;
}

CViewerDoc* CViewerView::GetDatDocument() const
{
    if (!VCHECK_EXPR(m_Doc.GetDocType() == PM_DATA, "pDoc->GetDocType() == PM_DATA",
                     "CViewerView::GetDatDocument"))
        return nullptr;
    return &m_Doc;
}

// Predefined documents go by plot ID and others by plot type: ID 12 gives 2012, type 12 gives
// 1912. A pane without a plot gives 0.
int32_t CViewerView::GetHelpContext() const
{
    if (!HasPlot())
        return 0;
    if (m_Doc.GetDocType() == PM_PREDEFINED)
        return m_pDocSubView->GetPlotID() + 2000;
    return m_pDocSubView->m_nCurPlotType + 1900;
}

void CViewerView::OnGraphical()
{
    if (!m_pDocSubView || m_pDocSubView->m_State.m_bGraphic)
        return;
    if (m_pDocSubView->ShowGraphic())
        InvalidatePane();
    m_bGraphical = true;
    m_bNumerical = false;
    // The choice goes into the options of the frame's active pane, which need not be this view's;
    // without a frame this view's own pane takes it.
    if (CSubView* pActive = m_pFrame ? m_pFrame->GetActiveSubView() : m_pDocSubView)
        pActive->GetSubOpt().Set_bNumeric(false);
}

// Unlike OnGraphical this does not return early when the mode is already on, so the flags and the
// option are set again.
void CViewerView::OnNumerical()
{
    if (!m_pDocSubView)
        return;
    // Only a pane with a numeric display can show it; the choice is remembered all the same.
    if (m_pDocSubView->m_State.m_bGraphic && m_pDocSubView->m_pNumLayout && m_pDocSubView->ShowNumeric())
        InvalidatePane();
    m_bNumerical = true;
    m_bGraphical = false;
    if (CSubView* pActive = m_pFrame ? m_pFrame->GetActiveSubView() : m_pDocSubView)
        pActive->GetSubOpt().Set_bNumeric(true);
}

void CViewerView::AfterFullScreen(bool bShown)
{
    // Null for an empty pane, which is then redrawn only when bShown is false.
    const CPlot* pFirst = HasPlot() ? m_pDocSubView->GetFirstPlot() : nullptr;
    if (!bShown || (pFirst && IsTablePlotType(pFirst->m_nPlotType)))
        InvalidatePane();
}

void CViewerView::OnClear()
{
    if (!m_pDocSubView)
        return;
    m_pDocSubView->RemoveAllPlots();
    UpdateBrowserInfo(false);
    // No draw state is needed here: OnDraw finds no plot and fills the background without using
    // the image.
    m_Window.Invalidate(true);
    if (m_pFrame)
        m_pFrame->NotifyActivePane();
}

// Like RedrawOne, does nothing without a frame; IsFrameActive then answers false.
void CViewerView::GotoAndRedraw(int32_t n, bool bAll, int32_t nKind)
{
    if (m_pFrame)
        m_pFrame->GotoAndRedraw(n, bAll, nKind);
}

void CViewerView::RedrawOne(int32_t n, int32_t nKind)
{
    if (m_pFrame)
        m_pFrame->RedrawOne(n, nKind);
}

bool CViewerView::IsFrameActive() const
{
    return m_pFrame && m_pFrame->IsActive();
}
