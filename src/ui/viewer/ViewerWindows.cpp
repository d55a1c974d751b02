#include "ui/viewer/ViewerWindows.h"

#include "plotting/SubView.h"
#include "ui/plot/WxPlotSurface.h"
#include "ui/viewer/PanePointerWx.h"
#include "ui/viewer/ViewerTableWx.h"
#include "viewer/ViewerDoc.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

namespace {

wxColour ToWx(PlotColor c)
{
    return wxColour(static_cast<unsigned char>((c >> 16) & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                    static_cast<unsigned char>(c & 0xFF));
}

int32_t ScreenPpi()
{
    const int32_t ppi = wxGetDisplayPPI().x;
    return ppi > 0 ? ppi : 96;
}

} // namespace

CWxPaneImage::CWxPaneImage(int32_t cx, int32_t cy)
    : m_nWidth(cx), m_nHeight(cy), m_Surface(cx, cy, ScreenPpi())
{}

void CWxPaneImage::Fill(PlotColor c)
{
    m_Surface.Rectangle({0, 0, m_nWidth, m_nHeight}, SPen{}, SBrush{true, c});
    m_Surface.Flush();
}

CWxPaneScreen::CWxPaneScreen(wxDC& dc, int32_t cx, int32_t cy)
    : m_dc(dc), m_pSurface(std::make_unique<CWxDCSurface>(dc, cx, cy, ScreenPpi(), ScreenPpi(), false, false))
{}

CWxPaneScreen::~CWxPaneScreen() = default;

IPlotSurface& CWxPaneScreen::Surface()
{
    return *m_pSurface;
}

void CWxPaneScreen::CopyImage(IPaneImage& image, int32_t cx, int32_t cy)
{
    auto& img = static_cast<CWxPaneImage&>(image);
    img.Flush();
    m_dc.Blit(0, 0, cx, cy, &img.DC(), 0, 0);
}

void CWxPaneScreen::FillBackground(PlotColor c)
{
    m_dc.SetBackground(wxBrush(ToWx(c)));
    m_dc.Clear();
}

std::string SetFrameStatusText(wxWindow* pFrom, const std::string& sText)
{
    for (wxWindow* w = pFrom; w; w = w->GetParent())
        if (auto* f = dynamic_cast<wxFrame*>(w); f && f->GetStatusBar()) {
            wxStatusBar* bar = f->GetStatusBar();
            const std::string old = bar->GetStatusText(0).utf8_string();
            // Painted with the next frame: a window painted at once keeps the toolkit from
            // repainting what a closed menu or tool tip uncovered.
            bar->SetStatusText(wxString::FromUTF8(sText), 0);
            return old;
        }
    return {};
}

// ---- the pane window -------------------------------------------------------------------------------

CPaneWnd::CPaneWnd(CSplitWnd* pSplit, CViewerDoc& doc, int32_t nPane)
    : wxWindow(pSplit, wxID_ANY, wxDefaultPosition, wxSize(20, 20), wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_pSplit(pSplit), m_nPane(nPane), m_View(doc, *this), m_RepaintTimer(this, TIMER_REPAINT),
      m_BlitTimer(this, TIMER_BLIT), m_TableTimer(this, kTableTimer)
{
    SetName(wxString::Format("viewerPane%d", nPane));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPaneWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CPaneWnd::OnSizeEvent, this);
    Bind(wxEVT_LEFT_DOWN, &CPaneWnd::OnMouseDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CPaneWnd::OnMouseDown, this);
    Bind(wxEVT_MOTION, &CPaneWnd::OnMotion, this);
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& e) {
        m_pSplit->PointerInPane(true);
        e.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        m_pSplit->PointerInPane(false);
        e.Skip();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent& e) {
        if (e.GetId() == kTableTimer)
            SyncTable();
        else
            m_View.OnTimer(e.GetId());
    });
    Bind(wxEVT_SET_CURSOR, [](wxSetCursorEvent& e) { e.SetCursor(*wxSTANDARD_CURSOR); });
    m_pPointer = std::make_unique<CPanePointerWx>(*this);
}

CPaneWnd::~CPaneWnd()
{
    m_RepaintTimer.Stop();
    m_BlitTimer.Stop();
    m_TableTimer.Stop();
}

std::array<int32_t, 2> CPaneWnd::ClientSize() const
{
    const wxSize s = GetClientSize();
    return {s.x, s.y};
}

std::unique_ptr<IPaneImage> CPaneWnd::MakeImage(int32_t cx, int32_t cy)
{
    return std::make_unique<CWxPaneImage>(cx, cy);
}

void CPaneWnd::Invalidate(bool bErase)
{
    SyncTable();
    Refresh(bErase);
}

void CPaneWnd::SyncTable()
{
    CSubView* p = m_View.GetSubView();
    ITableLayout* l = p && p->HasPlot() && !p->m_State.m_bGraphic ? PaneTableLayout(*p) : nullptr;
    CViewerTable* t = l ? &l->GetTable() : nullptr; // builds the table (and its version)
    // A window shows one build of one table. Another build, of this layout or of a new one (which
    // may sit where the freed one was, table and all), gets a window of its own.
    if (m_pTable && (!t || l->GetTableVersion() != m_nTableVersion)) {
        KeepKeysFromTable();
        m_pTable->Destroy();
        m_pTable = nullptr;
    }
    // The table takes its layout's place (below the header lines of a table plot, known once they
    // are drawn); an empty place shows no window.
    SDevRect rc;
    if (t && !l->GetTableRect(rc))
        rc = SDevRect{0, 0, GetClientSize().x, GetClientSize().y};
    if (!t || rc.IsEmpty()) {
        if (m_pTable) {
            KeepKeysFromTable();
            m_pTable->Hide();
        }
        return;
    }
    const wxRect r(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    if (!m_pTable) {
        m_pTable = new CViewerTableWnd(this, *t);
        m_nTableVersion = l->GetTableVersion();
        // A click on the table makes the pane the active one; a right click then opens the
        // pane's context menu, as over a graph.
        for (wxWindow* w :
             {static_cast<wxWindow*>(m_pTable->GetGridWindow()), m_pTable->GetGridRowLabelWindow(),
              m_pTable->GetGridColLabelWindow(), m_pTable->GetGridCornerLabelWindow()}) {
            w->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
                m_pSplit->GetUtil().OnPaneClicked(m_nPane);
                e.Skip();
            });
            // The menu opens after the click's handlers: a command chosen in it may take the table away.
            w->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) {
                m_pSplit->GetUtil().OnPaneClicked(m_nPane);
                CallAfter([this, at = wxGetMousePosition()] {
                    wxContextMenuEvent ce(wxEVT_CONTEXT_MENU, GetId(), at);
                    ce.SetEventObject(this);
                    GetEventHandler()->ProcessEvent(ce);
                });
            });
        }
    }
    if (m_pTable->GetRect() != r)
        m_pTable->SetSize(r);
    m_pTable->Show();
}

void CPaneWnd::KeepKeysFromTable()
{
    // A table that goes while it has the keyboard would take the keys with it: the arrows, F1 and
    // the pane's other keys would reach nothing until a click.
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (w == m_pTable) {
            wxWindow::SetFocus();
            return;
        }
}

void CPaneWnd::InvalidateRect(const SDevRect& r)
{
    RefreshRect(wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top), false);
}

void CPaneWnd::UpdateNow()
{
    // The pane is invalid already and paints with the toolkit's next frame. Painting it at once,
    // inside the command that asked, keeps the toolkit from repainting what the closed menu or
    // tool tip uncovered: it would stay on the screen over the bars and tabs.
}

void CPaneWnd::StartTimer(int32_t nId, int32_t nMs)
{
    (nId == TIMER_REPAINT ? m_RepaintTimer : m_BlitTimer).Start(nMs);
}

void CPaneWnd::KillTimer(int32_t nId)
{
    (nId == TIMER_REPAINT ? m_RepaintTimer : m_BlitTimer).Stop();
}

std::string CPaneWnd::SetStatusText(const std::string& s)
{
    return SetFrameStatusText(this, s);
}

void CPaneWnd::SetFocus()
{
    // A pane off the screen (one the layout hides, one of a tab not shown yet) takes no keyboard:
    // GTK would move the focus away from it when it is hidden, a focus the toolkit never gave.
    if (IsShownOnScreen())
        wxWindow::SetFocus();
}

void CPaneWnd::ToolTipsChanged()
{
    m_sTip.clear();
    UnsetToolTip();
}

bool CPaneWnd::IsFrameShown() const
{
    return IsShownOnScreen();
}

void CPaneWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x < 1 || size.y < 1)
        return;
    {
        CWxPaneScreen screen(dc, size.x, size.y);
        m_View.OnDraw(screen);
    }
    if (m_PaintOverlay)
        m_PaintOverlay(dc);
    // A table layout places (or builds) its table while it draws. A timer, not a queued call:
    // after a menu and a modal dialog the toolkit may hold queued calls until the next input,
    // and the table would stay away until the pointer moved.
    if (m_pTable || !m_View.GetSubView() || !m_View.GetSubView()->m_State.m_bGraphic)
        m_TableTimer.StartOnce(1);
}

void CPaneWnd::OnSizeEvent(wxSizeEvent& e)
{
    const wxSize size = GetClientSize();
    if (m_pTable)
        SyncTable();
    m_View.OnSize(false, size.x, size.y);
    e.Skip();
}

void CPaneWnd::OnMouseDown(wxMouseEvent& e)
{
    // A click makes the pane the active one.
    m_pSplit->GetUtil().OnPaneClicked(m_nPane);
    wxWindow::SetFocus();
    e.Skip();
}

void CPaneWnd::OnMotion(wxMouseEvent& e)
{
    // Back in a pane without having entered it (a dialog above it has gone): no frame's tip here.
    if (m_pSplit->GetToolTip())
        m_pSplit->PointerInPane(true);
    // One tip for the whole pane, changed as the pointer moves between points.
    const wxString tip = wxString::FromUTF8(m_View.ToolTipAt(e.GetX(), e.GetY()));
    if (tip != m_sTip) {
        m_sTip = tip;
        if (tip.empty())
            UnsetToolTip();
        else
            SetToolTip(tip);
    }
    e.Skip();
}

// ---- the split window ------------------------------------------------------------------------------

void CSplitWnd::SetFrameTip(const wxString& sTip)
{
    m_sFrameTip = sTip;
    // Shown for the frame's own parts only, as if the pointer had just left a pane.
    PointerInPane(false);
}

void CSplitWnd::PointerInPane(bool bIn)
{
    // A pane is also left for a window inside it (its table) and for a menu's or dialog's grab:
    // where the pointer still is over a pane, the frame's tip stays off. A window not on the screen
    // (a viewer opened while the main window is still hidden) has no pane under the pointer, and no
    // screen position to ask.
    if (!bIn && IsShownOnScreen()) {
        const wxPoint at = wxGetMousePosition();
        for (wxWindow* w : GetChildren())
            if (dynamic_cast<CPaneWnd*>(w) && w->IsShown() && w->GetScreenRect().Contains(at))
                bIn = true;
    }
    if (bIn)
        UnsetToolTip();
    else if (!m_sFrameTip.empty())
        SetToolTip(m_sFrameTip);
}

CSplitWnd::CSplitWnd(wxWindow* pFrame, CViewerDoc& doc)
    : wxWindow(pFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE), m_Doc(doc)
{
    SetName("viewerSplit");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSplitWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CSplitWnd::OnSizeEvent, this);
    // The bars and borders take no clicks.
    Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent&) {});
    m_pTop = wxGetTopLevelParent(pFrame);
    if (m_pTop)
        m_pTop->Bind(wxEVT_ACTIVATE, &CSplitWnd::OnTopActivate, this);
    // New system colours: the panes are drawn again.
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
        m_Util.OnPaletteNotify(PALETTE_CHANGED);
        Refresh();
        e.Skip();
    });
}

CSplitWnd::~CSplitWnd()
{
    if (m_pTop)
        m_pTop->Unbind(wxEVT_ACTIVATE, &CSplitWnd::OnTopActivate, this);
}

void CSplitWnd::OnTopActivate(wxActivateEvent& e)
{
    e.Skip();
    // While a dialog or another program has the user, the tip would only cover the plots; back,
    // it goes where the pointer is.
    if (e.GetActive())
        PointerInPane(false);
    else
        UnsetToolTip();
}

bool CSplitWnd::Create()
{
    std::array<CViewerView*, 7> views{};
    for (int32_t n = m_Doc.GetFirstSV(); n <= m_Doc.GetLastSV() && n <= 6; ++n) {
        m_apPane[static_cast<size_t>(n)] = new CPaneWnd(this, m_Doc, n);
        views[static_cast<size_t>(n)] = &m_apPane[static_cast<size_t>(n)]->GetView();
    }
    m_Util.Init(false);
    if (!m_Util.CreateClient(m_Doc, this, views))
        return false;
    const wxSize s = GetClientSize();
    m_Util.Split().RecalcLayout(s.x, s.y);
    for (CPaneWnd* p : m_apPane)
        if (p)
            p->GetView().OnInitialUpdate();
    return true;
}

CPaneWnd* CSplitWnd::GetPaneWnd(int32_t n) const
{
    return n >= 0 && n <= 6 ? m_apPane[static_cast<size_t>(n)] : nullptr;
}

void CSplitWnd::ShowPane(int32_t nPane, bool bShow)
{
    if (CPaneWnd* p = GetPaneWnd(nPane))
        p->Show(bShow);
}

void CSplitWnd::MovePane(int32_t nPane, const SDevRect& r)
{
    CPaneWnd* p = GetPaneWnd(nPane);
    const wxRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (p && p->GetRect() != rect)
        p->SetSize(rect);
}

void CSplitWnd::InvalidateSplit(const SDevRect& r, bool bErase)
{
    RefreshRect(wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top), bErase);
}

void CSplitWnd::ActivePaneChanged(int32_t nPane)
{
    if (m_onActive)
        m_onActive(nPane);
    // The keyboard follows the active pane, as after a click in it: the pane's keys (the arrows,
    // Ctrl+U) act on the pane the user sees, not on one the layout hides. A control inside the pane
    // keeps it, and the keyboard of another window is left alone.
    CallAfter([this] {
        wxWindow* pane = GetActivePaneWnd();
        wxWindow* focus = wxWindow::FindFocus();
        if (pane && focus && pane->IsShownOnScreen() && !pane->IsDescendant(focus) &&
            wxGetTopLevelParent(focus) == wxGetTopLevelParent(this))
            pane->SetFocus();
    });
}

void CSplitWnd::OnSizeEvent(wxSizeEvent& e)
{
    const wxSize s = GetClientSize();
    if (const auto extent = m_Util.Split().OnSize(s.x, s.y, false))
        m_Doc.SetExtentFromClient((*extent)[0], (*extent)[1], ScreenPpi(), ScreenPpi());
    Refresh(false);
    e.Skip();
}

void CSplitWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize s = GetClientSize();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour frame = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME);
    dc.SetBackground(wxBrush(face));
    dc.Clear();
    // An outline with its top and left edge in one colour, bottom and right in the other.
    auto edge = [&dc](const wxRect& r, const wxColour& topLeft, const wxColour& bottomRight) {
        dc.SetPen(wxPen(topLeft));
        dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
        dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetLeft(), r.GetBottom());
        dc.SetPen(wxPen(bottomRight));
        dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetRight() + 1, r.GetBottom());
        dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom());
    };
    for (const SSplitItem& item : m_Util.Split().PaintItems(s.x, s.y)) {
        const wxRect r(item.rect.left, item.rect.top, item.rect.right - item.rect.left,
                       item.rect.bottom - item.rect.top);
        if (item.nType == SPLIT_BORDER) {
            edge(r, shadow, light);
            edge(wxRect(r).Deflate(1), frame, face);
        } else {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(face));
            dc.DrawRectangle(r);
        }
    }
    if (const auto a = m_Util.Split().ActiveFrameRect()) {
        dc.SetPen(wxPen(wxColour(0, 255, 255), 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(a->left, a->top, a->right - a->left, a->bottom - a->top);
    }
}
