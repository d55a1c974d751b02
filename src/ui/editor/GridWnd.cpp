/*
 * Implements the grid window of the table editor: it passes wx events to m_controller, which
 * decides what they mean, and carries out the controller's requests for drawing, scrolling, mouse
 * capture and edit boxes. Painting goes through CDCGridSurface, which wraps the paint DC and keeps
 * a stack of clip rectangles. An edit opens a child box over the cell or name, and EndEdit is
 * where the window hands the box's text or selection back to the controller. Boxes are hidden at
 * once but destroyed later, because an edit often ends inside its box's own event handler. Changes
 * to the data are reported to the document and its link handler, except in dialog mode.
 */
#include "ui/editor/GridWnd.h"

#include "appcore/AppCore.h"
#include "appcore/DocLinkHandler.h"
#include "base/ErrorMsg.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawDesignData.h"
#include "editdlgs/GridDlgs.h"
#include "editing/EditorDoc.h"
#include "editing/StdEditorDoc.h"
#include "sets/Set.h"
#include "store/UserDefs.h"
#include "ui/controls/ClampedStatusBar.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/odcombo.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <utility>

// ---- fonts, colours and the surface ---------------------------------------------------------------

SGridFonts SGridFonts::ForWindow(const wxWindow* pWnd)
{
    // Heights are given in device-independent pixels and scaled for the window; a null window
    // takes them as they are. A width of 0 lets the toolkit choose the width that suits the
    // height. If the named face gives no valid font, any sans-serif one is used.
    auto font = [pWnd](int nHeight, bool bBold) {
        wxFontInfo info(wxSize(0, pWnd ? pWnd->FromDIP(nHeight) : nHeight));
        info.FaceName("Liberation Sans").Family(wxFONTFAMILY_SWISS);
        if (bBold)
            info.Bold();
        wxFont f(info);
        if (!f.IsOk())
            f = wxFont(wxFontInfo(wxSize(0, nHeight)).Family(wxFONTFAMILY_SWISS));
        return f;
    };
    return {font(15, false), font(15, false), font(12, true)};
}

namespace {

wxColour ToWx(SGridColour c)
{
    return wxColour(c.r, c.g, c.b);
}

SGridColour FromWx(const wxColour& c)
{
    return {c.Red(), c.Green(), c.Blue()};
}

} // namespace

SGridPalette ScreenGridPalette()
{
    // The system colours are read afresh on each call, and OnPaint calls this for every paint, so
    // a change of the colour scheme needs no more than a repaint. The dark and light entries copy
    // text and background and so must come after them.
    SGridPalette p;
    p.background = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    p.header = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    p.text = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    p.dimmed = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    p.dark = p.text;
    p.light = p.background;
    p.gridLine = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    // Grid lines in the background's colour could not be seen, so the button shadow colour
    // replaces them.
    if (p.gridLine == p.background)
        p.gridLine = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    return p;
}

CDCGridSurface::CDCGridSurface(wxDC& dc, const SGridFonts& fonts) : m_dc(dc), m_fonts(fonts)
{
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

// The cache holds 95 advances for the characters 32 to 126, with -1 for one not measured yet. Each
// is measured as a run of 16 and divided by 16, which keeps fractions of a pixel: a run of 121
// pixels gives 7.5625, so "100" with that advance for each digit adds up to 22.69 and returns 23.
// Texts of 64 bytes or more, or with any other byte, are measured whole.
int32_t CDCGridSurface::TextWidth(const std::string& sUtf8, EGridFont font)
{
    // Plain ASCII texts (every number) add up advances measured once per character; others are
    // measured whole.
    std::vector<float>& adv = m_advances[int(font)];
    bool bAscii = sUtf8.size() < 64;
    for (unsigned char ch : sUtf8)
        bAscii = bAscii && ch >= 32 && ch < 127;
    if (bAscii) {
        if (adv.empty())
            adv.assign(95, -1.0f);
        float sum = 0;
        for (unsigned char ch : sUtf8) {
            float& a = adv[size_t(ch - 32)];
            if (a < 0) {
                wxCoord w = 0, h = 0;
                m_dc.GetTextExtent(wxString(wxUniChar(ch), 16), &w, &h, nullptr, nullptr, &m_fonts.Get(font));
                a = float(w) / 16.0f;
            }
            sum += a;
        }
        return int32_t(sum + 0.5f);
    }
    wxCoord w = 0, h = 0;
    m_dc.GetTextExtent(wxString::FromUTF8(GridLine(sUtf8)), &w, &h, nullptr, nullptr, &m_fonts.Get(font));
    return int32_t(w);
}

void CDCGridSurface::FillRect(const SGridRect& r, SGridColour c)
{
    if (r.IsEmpty())
        return;
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    // The DC now has a transparent pen, so DrawLine must set its own again even if the colour is
    // the one it used last.
    m_bPenSet = false;
    m_dc.SetBrush(wxBrush(ToWx(c)));
    m_dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

void CDCGridSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, SGridColour c)
{
    // Most lines share a few colours: the pen changes only with the colour.
    if (!m_bPenSet || !(m_penColour == c)) {
        m_dc.SetPen(wxPen(ToWx(c), 1));
        m_penColour = c;
        m_bPenSet = true;
    }
    m_dc.DrawLine(x1, y1, x2, y2);
}

void CDCGridSurface::DrawFrame(const SGridRect& r, SGridColour c, int32_t nPenWidth)
{
    m_dc.SetPen(wxPen(ToWx(c), nPenWidth));
    m_bPenSet = false;
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The toolkit centres a thick outline on its path, so the path moves inwards to keep the frame
    // inside the rectangle. A pen of 1 uses the full size with no inset; a pen of 3 insets by 1
    // and shortens each side by 2.
    const int32_t inset = nPenWidth / 2;
    m_dc.DrawRectangle(r.left + inset, r.top + inset, r.Width() - nPenWidth + 1, r.Height() - nPenWidth + 1);
}

void CDCGridSurface::DrawText(const std::string& sUtf8, const SGridRect& r, EGridAlign a, EGridFont font,
                              SGridColour c, int32_t nWidth)
{
    // Text outside the visible area is dropped before any measuring. The font is set in the DC
    // only when it changes. A caller that knows the text's width passes it as nWidth; a negative
    // width, or a font whose height is not known yet, leads to a measurement that replaces both
    // values.
    if (sUtf8.empty() || r.IsEmpty() || !IsVisible(r))
        return;
    if (!m_bFontSet || m_current != font) {
        m_dc.SetFont(m_fonts.Get(font));
        m_current = font;
        m_bFontSet = true;
    }
    m_dc.SetTextForeground(ToWx(c));
    const wxString s = wxString::FromUTF8(GridLine(sUtf8));
    wxCoord w = nWidth, h = m_nTextH[int(font)];
    if (w < 0 || h < 0) {
        m_dc.GetTextExtent(s, &w, &h);
        m_nTextH[int(font)] = int32_t(h);
    }
    // Centred text that is too wide starts left of its rectangle: 60 pixels in a span from 100 to
    // 140 start at 90, and the clipping below cuts 10 from each side. Right-aligned text loses its
    // beginning instead.
    int32_t x = r.left;
    if (a == EGridAlign::Centre)
        x = r.left + (r.Width() - int32_t(w)) / 2;
    else if (a == EGridAlign::Right)
        x = r.right - int32_t(w);
    const int32_t y = r.top + (r.Height() - int32_t(h)) / 2;
    if (w <= r.Width()) {
        m_dc.DrawText(s, x, y);
        return;
    }
    // A text wider than its rectangle is cut at the rectangle.
    m_dc.DestroyClippingRegion();
    SGridRect clip = r;
    if (!m_clips.empty()) {
        const SGridRect& o = m_clips.back();
        clip = {std::max(clip.left, o.left), std::max(clip.top, o.top), std::min(clip.right, o.right),
                std::min(clip.bottom, o.bottom)};
    }
    if (!clip.IsEmpty()) {
        m_dc.SetClippingRegion(clip.left, clip.top, clip.Width(), clip.Height());
        m_dc.DrawText(s, x, y);
    }
    ApplyClip();
}

bool CDCGridSurface::IsVisible(const SGridRect& r) const
{
    // The area tested is the top clip, or the update rectangle when the stack is empty, cut down
    // to the update rectangle. The comparisons are strict, so a rectangle that just touches the
    // edge does not count as visible.
    SGridRect v = m_update;
    if (!m_clips.empty())
        v = m_clips.back();
    return r.left < std::min(v.right, m_update.right) && r.right > std::max(v.left, m_update.left) &&
           r.top < std::min(v.bottom, m_update.bottom) && r.bottom > std::max(v.top, m_update.top);
}

// Each entry is already intersected with the one below it, so the top alone describes the clip in
// force and a nested clip can only shrink it. Rectangles that do not overlap give a negative width
// or height, which is stored as it is. Every push needs its PopClip.
void CDCGridSurface::PushClip(const SGridRect& r)
{
    SGridRect c = r;
    if (!m_clips.empty()) {
        const SGridRect& o = m_clips.back();
        c = {std::max(c.left, o.left), std::max(c.top, o.top), std::min(c.right, o.right),
             std::min(c.bottom, o.bottom)};
    }
    m_clips.push_back(c);
    ApplyClip();
}

void CDCGridSurface::PopClip()
{
    if (!m_clips.empty())
        m_clips.pop_back();
    ApplyClip();
}

void CDCGridSurface::ApplyClip()
{
    m_dc.DestroyClippingRegion();
    if (m_clips.empty())
        return;
    const SGridRect& c = m_clips.back();
    // Negative sizes from an empty intersection are raised to 0 before they reach the toolkit.
    m_dc.SetClippingRegion(c.left, c.top, std::max(0, c.Width()), std::max(0, c.Height()));
}

// ---- the window -----------------------------------------------------------------------------------

CEditorWnd::CEditorWnd(wxWindow* pParent, bool bDlgMode)
    : m_controller(*this, *this, bDlgMode), m_bDlgMode(bDlgMode), m_dragTimer(this)
{
    // With this style the toolkit does not erase the background, so the paint handler has to cover
    // the whole area to be updated.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxWANTS_CHARS lets Tab and Enter reach the grid instead of being used for moving between
    // controls.
    Create(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
           wxVSCROLL | wxHSCROLL | wxWANTS_CHARS | wxBORDER_NONE);
    SetName("editorGrid");
    m_fonts = SGridFonts::ForWindow(this);
    Bind(wxEVT_PAINT, &CEditorWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CEditorWnd::OnSize, this);
    for (auto type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                      wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBRELEASE, wxEVT_SCROLLWIN_THUMBTRACK,
                      wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM})
        Bind(type, &CEditorWnd::OnScroll, this);
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
        Bind(type, &CEditorWnd::OnMouse, this);
    Bind(wxEVT_RIGHT_DOWN, &CEditorWnd::OnMouse, this);
    Bind(wxEVT_KEY_DOWN, &CEditorWnd::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CEditorWnd::OnChar, this);
    // What a key that opened nothing said goes with the focus, unless it moves to the grid's own
    // level list or edit box.
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        // GetWindow names the window that gets the focus and can be null, for instance when it
        // goes to another program. A box opened as a child of the grid leaves the hint in place.
        if (!e.GetWindow() || e.GetWindow()->GetParent() != this)
            m_controller.ClearTypingHint();
        e.Skip();
    });
    Bind(wxEVT_TIMER, &CEditorWnd::OnTimer, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CEditorWnd::OnCaptureLost, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
        Refresh();
        e.Skip();
    });
}

CEditorWnd::~CEditorWnd()
{
    // The toolkit does not allow a window to be destroyed while it holds the mouse capture, so a
    // drag that is still running is given up here.
    m_dragTimer.Stop();
    if (HasCapture())
        wxWindow::ReleaseMouse();
}

void CEditorWnd::SetGridRenderer(CGridRenderer* pRenderer, CEditorDoc* pDoc)
{
    // The document is stored even when the renderer is null: a null renderer detaches the
    // controller from the old one, while m_pDoc takes whatever was passed. For a new renderer the
    // row height is set before it is attached, and the controller then learns the present client
    // size, as no size event need follow.
    m_pDoc = pDoc;
    if (!pRenderer) {
        m_controller.DetachRenderer();
        return;
    }
    pRenderer->SetRowHeight(FromDIP(18));
    m_controller.SetGridRenderer(pRenderer);
    const wxSize sz = GetClientSize();
    m_controller.SetClientSize(sz.x, sz.y);
}

int32_t CEditorWnd::TextWidth(const std::string& sUtf8, EGridFont font)
{
    wxCoord w = 0, h = 0;
    GetTextExtent(wxString::FromUTF8(GridLine(sUtf8)), &w, &h, nullptr, nullptr, &m_fonts.Get(font));
    return int32_t(w);
}

// ---- painting and sizes ---------------------------------------------------------------------------

void CEditorWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    CDCGridSurface surface(dc, m_fonts);
    const wxRect box = GetUpdateRegion().GetBox();
    // Rectangles in the grid code hold left, top, right and bottom, while wxRect holds a position
    // and a size, hence the additions. The overlay, if set, draws after the grid and so lies on
    // top of it.
    surface.SetUpdateRect({box.x, box.y, box.x + box.width, box.y + box.height});
    m_controller.Paint(surface, ScreenGridPalette());
    if (m_overlay)
        m_overlay(dc);
}

void CEditorWnd::OnSize(wxSizeEvent& e)
{
    const wxSize sz = GetClientSize();
    // The controller needs the new size before it updates the scroll bars. The whole window is
    // repainted, not just the strip that was uncovered.
    m_controller.SetClientSize(sz.x, sz.y);
    m_controller.UpdateScrollBars();
    Refresh();
    e.Skip();
}

void CEditorWnd::Invalidate(const SGridRect* pRect)
{
    // A null rectangle means the whole window, and an empty one means nothing to do. Passing false
    // leaves out erasing, since the painting covers the background itself.
    if (!pRect)
        Refresh(false);
    else if (!pRect->IsEmpty())
        RefreshRect(wxRect(pRect->left, pRect->top, pRect->Width(), pRect->Height()), false);
}

void CEditorWnd::Update()
{
    // A new table's tab may not be sized yet: the window is drawn whole.
    LayOutPendingSizes(*this);
    wxWindow::Update();
}

void CEditorWnd::SetScrollBars(int32_t nHPos, int32_t nHRange, int32_t nHPage, int32_t nVPos, int32_t nVRange,
                               int32_t nVPage)
{
    // A window without room yet gets its bars when it is sized.
    const wxSize sz = GetClientSize();
    if (sz.x < FromDIP(40) || sz.y < FromDIP(40))
        return;
    // The controller counts positions from 1 and the toolkit from 0, so 1 is taken off here and
    // OnScroll adds it again: column 7 is shown as thumb position 6 and comes back as 7. A range
    // is at least 1.
    SetScrollbar(wxHORIZONTAL, std::max(0, nHPos - 1), nHPage, std::max(nHRange, 1));
    SetScrollbar(wxVERTICAL, std::max(0, nVPos - 1), nVPage, std::max(nVRange, 1));
}

void CEditorWnd::OnScroll(wxScrollWinEvent& e)
{
    if (!m_controller.GetGridRenderer())
        return;
    // One handler serves both bars: the toolkit reports "line up" for the horizontal bar too,
    // where it means left. Positions go to the controller counted from 1, so the top is 1. For the
    // bottom INT32_MAX is passed, so the window need not know the range.
    const bool bH = e.GetOrientation() == wxHORIZONTAL;
    const wxEventType t = e.GetEventType();
    if (t == wxEVT_SCROLLWIN_LINEUP)
        bH ? m_controller.LineLeft() : m_controller.LineUp();
    else if (t == wxEVT_SCROLLWIN_LINEDOWN)
        bH ? m_controller.LineRight() : m_controller.LineDown();
    else if (t == wxEVT_SCROLLWIN_PAGEUP)
        bH ? m_controller.PageLeft() : m_controller.PageUp();
    else if (t == wxEVT_SCROLLWIN_PAGEDOWN)
        bH ? m_controller.PageRight() : m_controller.PageDown();
    else if (t == wxEVT_SCROLLWIN_THUMBRELEASE || t == wxEVT_SCROLLWIN_THUMBTRACK)
        bH ? m_controller.ThumbH(e.GetPosition() + 1) : m_controller.ThumbV(e.GetPosition() + 1);
    else if (t == wxEVT_SCROLLWIN_TOP)
        bH ? m_controller.ThumbH(1) : m_controller.ThumbV(1);
    else if (t == wxEVT_SCROLLWIN_BOTTOM)
        bH ? m_controller.ThumbH(INT32_MAX) : m_controller.ThumbV(INT32_MAX);
}

// ---- mouse and keys -------------------------------------------------------------------------------

void CEditorWnd::SetPointer(EGridPointer p)
{
    // Mouse moves ask for the pointer again and again, so an unchanged one returns before a cursor
    // is made.
    if (p == m_pointer)
        return;
    m_pointer = p;
    switch (p) {
    case EGridPointer::SizeWE:
        SetCursor(wxCursor(wxCURSOR_SIZEWE));
        break;
    case EGridPointer::SelectCol:
    case EGridPointer::SelectRow:
    case EGridPointer::SelectAllCols:
    case EGridPointer::SelectAllRows:
        SetCursor(wxCursor(wxCURSOR_CROSS));
        break;
    default:
        SetCursor(wxNullCursor);
        break;
    }
}

void CEditorWnd::OnMouse(wxMouseEvent& e)
{
    const int32_t x = e.GetX(), y = e.GetY();
    const wxEventType t = e.GetEventType();
    if (t == wxEVT_MOUSEWHEEL) {
        // Each full wheel step scrolls three lines: a rotation of 240 with a delta of 120 gives 6.
        // A smaller movement, as from a fine-grained wheel or touchpad, still counts as one step,
        // and the delta is kept from being 0 in the division.
        const int steps = std::max(1, std::abs(e.GetWheelRotation()) / std::max(1, e.GetWheelDelta())) * 3;
        for (int i = 0; i < steps; ++i) {
            if (e.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
                e.GetWheelRotation() > 0 ? m_controller.LineRight() : m_controller.LineLeft();
            else
                e.GetWheelRotation() > 0 ? m_controller.LineUp() : m_controller.LineDown();
        }
        return;
    }
    if (t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK) {
        // A click while an edit is open ends it first and then acts here; a refused text keeps
        // the box and the click is lost.
        if (m_controller.IsEditing() && !EndEdit(true, 0))
            return;
        SetFocus();
    }
    if (t == wxEVT_LEFT_DOWN) {
        // Remembers the pressed cell's rectangle when a drag of the selection could start here.
        // That needs a drag handler, a renderer, a document that is not locked, normal mode, and a
        // cell inside a selected column or row. The press still goes on to the controller below.
        m_dragCell.reset();
        const SGridHit h = m_controller.HitTest(x, y);
        CGridRenderer* r = GetGridRenderer();
        if (m_dragOut && r && !m_bDlgMode && !IsDocLocked() && h.region == HIT_CELLS && h.col > 0 &&
            h.row > 0 && (r->IsColSelected(h.col) || r->IsRowSelected(h.row)))
            m_dragCell = r->GridRectToClientRect({h.col, h.row, h.col, h.row});
    }
    if (t == wxEVT_MOTION && m_dragCell && e.LeftIsDown() &&
        (x < m_dragCell->left || x >= m_dragCell->right || y < m_dragCell->top || y >= m_dragCell->bottom)) {
        // The pointer left the pressed selected cell: the selection is dragged.
        m_dragCell.reset();
        // The handler runs the drag, and a true result clears the selection. Resetting m_dragCell
        // beforehand keeps further mouse moves from starting the same drag again.
        if (m_dragOut())
            m_controller.ClearSelectionAndNotify();
        NotifyStateChanged();
        return;
    }
    if (t == wxEVT_LEFT_UP)
        m_dragCell.reset();
    if (t == wxEVT_RIGHT_DOWN) {
        // As with the left button, an open edit must end before the click acts; a refused text
        // stops the popup menu from opening.
        if (m_controller.IsEditing() && !EndEdit(true, 0))
            return;
        SetFocus();
        ShowPopupAt(x, y);
        NotifyStateChanged();
        return;
    }
    if (t == wxEVT_LEFT_DOWN)
        m_controller.OnLButtonDown(x, y, e.ShiftDown(), e.ControlDown());
    else if (t == wxEVT_LEFT_DCLICK)
        m_controller.OnLButtonDblClk(x, y);
    else if (t == wxEVT_LEFT_UP)
        m_controller.OnLButtonUp(x, y);
    else if (t == wxEVT_MOTION) {
        m_controller.OnMouseMove(x, y, e.LeftIsDown());
        const wxSize sz = GetClientSize();
        // While the mouse is captured, moves arrive with positions outside the window, so the
        // controller is told whether the point lies in the client area.
        SetPointer(m_controller.PointerAt(x, y, x >= 0 && y >= 0 && x < sz.x && y < sz.y));
    }
    if (t != wxEVT_MOTION)
        NotifyStateChanged();
    e.Skip();
}

void CEditorWnd::NotifyStateChanged()
{
    if (m_onStateChanged)
        m_onStateChanged();
}

void CEditorWnd::OnTimer(wxTimerEvent&)
{
    // The position is read from the screen because a pointer held still outside the window sends
    // no mouse moves, and the drag has to go on without them.
    const wxPoint p = ScreenToClient(wxGetMousePosition());
    m_controller.OnDragTimer(p.x, p.y);
}

void CEditorWnd::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // When the system takes the capture away no button-up follows, so the drag is ended here as if
    // the button had been released at the present position. The toolkit requires a window that
    // captures the mouse to handle this event.
    const wxPoint p = ScreenToClient(wxGetMousePosition());
    m_controller.OnLButtonUp(p.x, p.y);
}

void CEditorWnd::OnKeyDown(wxKeyEvent& e)
{
    // A key that reached the grid while a box is open (before the box took the focus) is the box's.
    if (m_pCellEdit || m_pCellCombo) {
        if (!OnEditorKey(e, m_pCellCombo != nullptr))
            e.Skip();
        return;
    }
    if (m_pNameEdit) {
        if (!OnNameKey(e))
            e.Skip();
        return;
    }
    // The editing keys of the Edit menu: Delete deletes the selected samples or variables (the
    // command decides whether it may), Shift+Delete cuts, Ctrl+Insert copies, Shift+Insert pastes.
    if (!m_controller.IsEditing() && !m_bDlgMode) {
        // GetModifiers is compared as a whole, so Ctrl+Delete, for example, matches none of these
        // and goes on to the key table below. A matched key is used up even if no command router
        // is set.
        const int code = e.GetKeyCode(), mods = e.GetModifiers();
        const bool bDelete = code == WXK_DELETE || code == WXK_NUMPAD_DELETE;
        const bool bInsert = code == WXK_INSERT || code == WXK_NUMPAD_INSERT;
        int32_t nCommand = 0;
        if (bDelete && mods == wxMOD_NONE)
            nCommand = 39004;
        else if (bDelete && mods == wxMOD_SHIFT)
            nCommand = 56290;
        else if (bInsert && mods == wxMOD_CONTROL)
            nCommand = 56291;
        else if (bInsert && mods == wxMOD_SHIFT)
            nCommand = 56292;
        if (nCommand != 0) {
            RouteDocCommand(nCommand);
            return;
        }
    }
    EGridKey key = EGridKey::Other;
    switch (e.GetKeyCode()) {
    case WXK_TAB:
        key = EGridKey::Tab;
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        key = EGridKey::Enter;
        break;
    case WXK_ESCAPE:
        key = EGridKey::Esc;
        break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        key = EGridKey::PageUp;
        break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        key = EGridKey::PageDown;
        break;
    case WXK_END:
    case WXK_NUMPAD_END:
        key = EGridKey::End;
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        key = EGridKey::Home;
        break;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        key = EGridKey::Left;
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        key = EGridKey::Right;
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        key = EGridKey::Up;
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        key = EGridKey::Down;
        break;
    case WXK_F2:
        key = EGridKey::F2;
        break;
    default:
        break;
    }
    // A key the controller does not take is skipped, which lets the toolkit turn it into a
    // character event for OnChar. Alt combinations are left to menus and the like.
    if (key != EGridKey::Other && !e.AltDown() &&
        m_controller.OnKeyDown(key, e.ShiftDown(), e.ControlDown())) {
        NotifyStateChanged();
        return;
    }
    e.Skip();
}

void CEditorWnd::OnChar(wxKeyEvent& e)
{
    // Reached for characters typed while the grid has the focus. The keypad's decimal key counts
    // as a full stop whatever the locale, and Ctrl or Alt combinations are passed on. With a box
    // open the character is put into it by hand; otherwise the controller gets it.
    wxChar ch = e.GetUnicodeKey();
    if (e.GetKeyCode() == WXK_NUMPAD_DECIMAL || e.GetKeyCode() == WXK_DECIMAL)
        ch = '.';
    if (ch == WXK_NONE || e.ControlDown() || e.AltDown()) {
        e.Skip();
        return;
    }
    // Keys typed before the new box took the focus belong to it.
    if (m_pCellCombo && ch > 32) {
        SearchLevelList(ch);
        m_pCellCombo->SetFocus();
        return;
    }
    // The cell box is preferred to the name box. Control characters other than Backspace are not
    // written into either.
    if (wxTextCtrl* box = m_pCellEdit ? m_pCellEdit : m_pNameEdit; box && (ch >= 32 || ch == WXK_BACK)) {
        if (ch != WXK_BACK) {
            box->WriteText(wxString(ch));
        } else if (long from = 0, to = 0; box->GetSelection(&from, &to), from != to) {
            box->Remove(from, to);
        } else if (from > 0) {
            box->Remove(from - 1, from);
        }
        box->SetFocus();
        return;
    }
    m_controller.OnChar(char32_t(ch));
    NotifyStateChanged();
}

void CEditorWnd::StartDragTimer()
{
    // The timer repeats every 50 milliseconds until StopDragTimer, so the drag goes on without
    // mouse moves.
    m_dragTimer.Start(50);
}

void CEditorWnd::StopDragTimer()
{
    m_dragTimer.Stop();
}

void CEditorWnd::CaptureMouse()
{
    if (!HasCapture())
        wxWindow::CaptureMouse();
}

void CEditorWnd::ReleaseMouse()
{
    // Releasing a capture the window does not hold is an error in the toolkit. That state does
    // occur, since OnCaptureLost runs the button-up handling after the capture has gone.
    if (HasCapture())
        wxWindow::ReleaseMouse();
}

void CEditorWnd::Beep()
{
    wxBell();
}

// ---- the value box and the level list -------------------------------------------------------------

void CEditorWnd::OpenCellEditor(const SCellEditStart& start)
{
    // Opens a text box for a value or a drop-down list for a design level, whichever start asks
    // for. Any earlier box is closed first. The counter m_nEditGen marks this edit, so that a
    // delayed focus check left over from an earlier box does not end the new one.
    CloseCellEditor();
    ++m_nEditGen;
    const wxRect r(start.rect.left, start.rect.top, start.rect.Width(), start.rect.Height());
    if (!start.bLevelList) {
        m_pCellEdit = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(start.sText), r.GetPosition(),
                                     r.GetSize(), wxBORDER_SIMPLE);
        m_pCellEdit->SetName("cellEdit");
        m_pCellEdit->SetFont(m_fonts.cell);
        m_pCellEdit->SetMaxLength(29);
        // The box needs its own height; it stays centred on the cell.
        const int h = std::max(r.height, m_pCellEdit->GetBestSize().y);
        m_pCellEdit->SetSize(r.x, r.y + (r.height - h) / 2, r.width, h);

        m_pCellEdit->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            if (!OnEditorKey(e, false))
                e.Skip();
        });
        m_pCellEdit->Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_NUMPAD_DECIMAL && m_pCellEdit) {
                m_pCellEdit->WriteText(".");
                return;
            }
            e.Skip();
        });
        m_pCellEdit->Bind(wxEVT_KILL_FOCUS, [this, gen = m_nEditGen](wxFocusEvent& e) {
            // The check is put off until the focus has settled on its new window. It ends the edit
            // only if this is still the same edit, its box exists, no end is under way and the
            // focus did not come back. Clicking elsewhere thus commits the text.
            CallAfter([this, gen] {
                if (gen == m_nEditGen && m_pCellEdit && !m_bEnding && wxWindow::FindFocus() != m_pCellEdit)
                    EndEdit(true, 0);
            });
            e.Skip();
        });
        // Focus first: the entry selects its text when it takes the focus.
        m_pCellEdit->SetFocus();
        // A text begun by typing puts the caret behind it and counts as changed, so EndEdit
        // reports it as modified even if nothing more is typed. Otherwise the caret stands at the
        // start and the box counts as untouched.
        if (start.bModified) {
            const long end = m_pCellEdit->GetLastPosition();
            m_pCellEdit->SetSelection(end, end);
            m_pCellEdit->MarkDirty();
        } else {
            m_pCellEdit->SetSelection(0, 0);
            m_pCellEdit->DiscardEdits();
        }
    } else {
        wxArrayString items;
        for (const std::string& s : start.items)
            items.Add(wxString::FromUTF8(s));
        m_nComboLevels = int32_t(start.items.size());
        m_pCellCombo = new wxOwnerDrawnComboBox(this, wxID_ANY, "", wxPoint(r.x, start.rect.top),
                                                wxSize(r.width, wxDefaultCoord), items, wxCB_READONLY);
        m_pCellCombo->SetName("cellCombo");
        m_pCellCombo->SetFont(m_fonts.cell);
        // An index outside the list leaves nothing selected, and EndEdit then passes the toolkit's
        // "not found" value of -1 if the user picks nothing.
        if (start.nSelected >= 0 && start.nSelected < int32_t(items.size()))
            m_pCellCombo->SetSelection(start.nSelected);
        // Narrow columns still show the whole level text.
        const int best = m_pCellCombo->GetBestSize().x;
        if (best > r.width)
            m_pCellCombo->SetSize(best, wxDefaultCoord);
        m_pCellCombo->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            if (!OnEditorKey(e, true))
                e.Skip();
        });
        m_pCellCombo->Bind(wxEVT_KILL_FOCUS, [this, gen = m_nEditGen](wxFocusEvent& e) {
            CallAfter([this, gen] {
                wxOwnerDrawnComboBox* box = m_pCellCombo;
                // Opening the drop-down moves the focus into its popup, which must not end the
                // edit. The focus may also rest on a child of the box, so that counts as still
                // being inside.
                if (gen == m_nEditGen && box && !m_bEnding && !box->IsPopupShown()) {
                    wxWindow* f = wxWindow::FindFocus();
                    if (f != box && (!f || f->GetParent() != box))
                        EndEdit(true, 0);
                }
            });
            e.Skip();
        });
        m_pCellCombo->SetFocus();
        // The character that opened the list goes on as the first key of its item search.
        for (wxChar ch : wxString::FromUTF8(start.sSearch))
            SearchLevelList(ch);
    }
}

void CEditorWnd::SearchLevelList(wxChar ch)
{
    if (!m_pCellCombo)
        return;
    // A character event is built by hand and sent to the list, so its own search by first letters
    // handles the key as if typed there. Characters beyond the plain range carry no key code, just
    // the Unicode value.
    wxKeyEvent key(wxEVT_CHAR);
    key.m_uniChar = ch;
    key.m_keyCode = ch < WXK_START ? int(ch) : WXK_NONE;
    key.SetEventObject(m_pCellCombo);
    m_pCellCombo->GetEventHandler()->ProcessEvent(key);
}

bool CEditorWnd::OnEditorKey(wxKeyEvent& e, bool bList)
{
    // Translates a key into the number EndEdit passes to the controller: 0 for Esc, 1 for Enter, 2
    // for Shift+Tab or Ctrl+Left, 3 for Tab or Ctrl+Right, 4 for Up, 5 for Down. Esc alone
    // discards the edit. It returns false for a key the box should handle itself, such as a plain
    // Left.
    int32_t key = -1;
    bool bCommit = true;
    switch (e.GetKeyCode()) {
    case WXK_TAB:
        key = e.ShiftDown() ? 2 : 3;
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        key = 1;
        break;
    case WXK_ESCAPE:
        key = 0;
        bCommit = false;
        break;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        if (e.ControlDown())
            key = 2;
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        if (e.ControlDown())
            key = 3;
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        // While the drop-down is open, Up and Down move within its list; with it closed, or in a
        // text box, they end the edit.
        if (!bList || !m_pCellCombo->IsPopupShown())
            key = 4;
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        if (!bList || !m_pCellCombo->IsPopupShown())
            key = 5;
        break;
    default:
        break;
    }
    if (key < 0)
        return false;
    // The edit ends at once, before the keys typed after this one are handled: they belong to the
    // next cell. The box itself is deleted after its handler returned (CloseCellEditor).
    EndEdit(bCommit, key);
    return true;
}

// Ends whichever edit is open and tells whether the caller may go on. True also means that nothing
// was being edited or that an end is already running. False means that a value or name was refused
// and its box stays open, or that an exception was reported. m_bEnding keeps focus changes during
// the end from starting a second one, so each way out has to clear it.
bool CEditorWnd::EndEdit(bool bCommit, int32_t nEndKey)
{
    if (!m_controller.IsEditing() || m_bEnding)
        return true;
    m_bEnding = true;
    bool bDone = false;
    try {
        if (m_pCellEdit) {
            // The text is copied before the controller is called, because the controller may close
            // the box in the course of ending the edit.
            const std::string text = m_pCellEdit->GetValue().utf8_string();
            if (bCommit) {
                const SValueCheck check = m_controller.IsValidValue(text);
                if (!check.bValid) {
                    // The pointer is tested again, since the box may have been closed during the
                    // check. The part of the text named by the check is selected so the user can
                    // type over it.
                    if (m_pCellEdit) {
                        m_pCellEdit->SetFocus();
                        m_pCellEdit->SetSelection(check.nSelFrom, check.nSelTo);
                    }
                    m_bEnding = false;
                    return false;
                }
            }
            m_controller.EndValueEdit(bCommit, nEndKey, text, m_pCellEdit && m_pCellEdit->IsModified());
        } else if (m_pCellCombo) {
            m_controller.EndLevelEdit(bCommit, nEndKey, m_pCellCombo->GetSelection());
        } else if (m_controller.IsNameEditing()) {
            const std::string text = m_pNameEdit ? m_pNameEdit->GetValue().utf8_string() : std::string();
            const bool bModified = m_pNameEdit && m_pNameEdit->IsModified();
            // Without a box there is no name to store, so the edit is ended as not committed.
            if (!m_controller.EndNameEdit(bCommit && m_pNameEdit, nEndKey, text, bModified)) {
                // A refused two-part name keeps the box with its text.
                if (m_pNameEdit)
                    m_pNameEdit->SetFocus();
                m_bEnding = false;
                return false;
            }
        } else {
            // The controller believes an edit is open but no box exists; ending it without a
            // commit brings the two back into step.
            m_controller.EndValueEdit(false, 0, "", false);
        }
        bDone = true;
        NotifyStateChanged();
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    m_bEnding = false;
    return bDone;
}

void CEditorWnd::CloseCellEditor()
{
    // The members are cleared before the focus moves: the box's focus-loss handler and the delayed
    // check behind it then find no box and do nothing. The grid takes the focus back only if the
    // box, or a child of it, had it, so a click on another window is not undone.
    wxWindow* ed = m_pCellEdit ? static_cast<wxWindow*>(m_pCellEdit) : m_pCellCombo;
    m_pCellEdit = nullptr;
    m_pCellCombo = nullptr;
    if (!ed)
        return;
    const bool bHadFocus =
        wxWindow::FindFocus() == ed || (wxWindow::FindFocus() && wxWindow::FindFocus()->GetParent() == ed);
    if (bHadFocus)
        SetFocus();
    ed->Hide();
    DestroyLater(ed);
}

void CEditorWnd::DestroyLater(wxWindow* pBox)
{
    // An edit ends from within its box's own key handler: the box goes once that has returned.
    CallAfter([box = wxWeakRef<wxWindow>(pBox)] {
        if (box)
            box->Destroy();
    });
}

// ---- the document ---------------------------------------------------------------------------------

bool CEditorWnd::IsDocLocked() const
{
    // Without a document the grid counts as not locked.
    return m_pDoc && !m_pDoc->IsUnlocked();
}

SEditorDefaults CEditorWnd::GetDefaults() const
{
    // Without an application core or a current user the initial values of SEditorDefaults stand.
    SEditorDefaults d;
    if (const CUserDefs* u = pAppCore ? pAppCore->GetCurUserDefs() : nullptr) {
        d.bGridVisible = u->GetEdGridVisible();
        d.bAutoAdjustColumns = u->GetEdAutoAdjustColumns();
        d.bIncludeNameWidths = u->GetEdIncludeNameWidths();
        d.nMixCompUnit = u->GetEdMixCompUnit();
    }
    return d;
}

void CEditorWnd::SetModified(uint32_t nBits)
{
    // In dialog mode, or without a document, the bits go straight to the grid data, so a dialog's
    // edits do not mark the document as changed.
    if (m_pDoc && !m_bDlgMode)
        m_pDoc->SetModified(nBits);
    else if (CGridRenderer* r = GetGridRenderer(); r && r->GetGridData())
        r->GetGridData()->SetIsModified(nBits);
}

void CEditorWnd::NotifyNewSelection(const CSet& rDataSet)
{
    if (m_bDlgMode || !m_pDoc)
        return;
    // The handler is passed to its own function as the first argument. Without a handler the
    // change is not passed on; the same pattern serves the value and name notices.
    if (CDocLinkHandler* h = m_pDoc->GetDocLinkHandler())
        h->NOTIFY_NewSelection(h, rDataSet);
}

void CEditorWnd::NotifyNewValue(int32_t nDataCol, int32_t nDataRow)
{
    if (m_bDlgMode || !m_pDoc)
        return;
    if (CDocLinkHandler* h = m_pDoc->GetDocLinkHandler())
        h->NOTIFY_ValueChanged(h, nDataRow, nDataCol);
}

void CEditorWnd::ClearUndoHistory()
{
    if (!m_bDlgMode && m_pDoc)
        m_pDoc->DeleteUndoHistory();
}

void CEditorWnd::SetDesignValuesEdited()
{
    // The cast gives null for a table that is not design data, and then nothing is done.
    if (auto* d = m_pDoc ? dynamic_cast<CRawDesignData*>(m_pDoc->GetRawData()) : nullptr)
        d->SetImportFlag(true);
}

int32_t CEditorWnd::GetNumSecSams() const
{
    const auto* t = m_pDoc ? dynamic_cast<const CRaw3DData*>(m_pDoc->GetRawData()) : nullptr;
    // Secondary samples are counted just for a three-way table in the O2V layout; every other
    // table gives 0. GetNumSecVars does the same for the OV2 layout.
    return t && t->IsO2VDataLayout() ? t->GetNumSecSams() : 0;
}

int32_t CEditorWnd::GetNumPriSams() const
{
    const auto* t = m_pDoc ? dynamic_cast<const CRaw3DData*>(m_pDoc->GetRawData()) : nullptr;
    return t ? t->GetNumPriSams() : 0;
}

// ---- the name box ---------------------------------------------------------------------------------

void CEditorWnd::OpenNameEditor(const SGridRect& rect, const std::string& sText)
{
    // Works like OpenCellEditor but for a column or row name, and shares the m_nEditGen counter
    // with it. The box is at least 100 device-independent pixels wide, so it can reach beyond its
    // column, and it is centred on the name's height.
    CloseNameEditor();
    ++m_nEditGen;
    m_pNameEdit = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(sText), wxPoint(rect.left, rect.top),
                                 wxSize(rect.Width(), rect.Height()), wxBORDER_SIMPLE);
    m_pNameEdit->SetName("nameEdit");
    m_pNameEdit->SetFont(m_fonts.name);
    m_pNameEdit->SetMaxLength(kNameEditLimit);
    // A narrow column still gets a box a name can be read in.
    const int h = std::max(rect.Height(), m_pNameEdit->GetBestSize().y);
    m_pNameEdit->SetSize(rect.left, rect.top + (rect.Height() - h) / 2, std::max(rect.Width(), FromDIP(100)),
                         h);
    m_pNameEdit->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (!OnNameKey(e))
            e.Skip();
    });
    m_pNameEdit->Bind(wxEVT_KILL_FOCUS, [this, gen = m_nEditGen](wxFocusEvent& e) {
        CallAfter([this, gen] {
            if (gen == m_nEditGen && m_pNameEdit && !m_bEnding && wxWindow::FindFocus() != m_pNameEdit) {
                // A focus loss is judged by NameEditClickOutside, which says whether the text is
                // accepted and which move follows. The conditions before it match those of the
                // cell box.
                const SNameKeyResult r = NameEditClickOutside();
                EndEdit(r.nAccepted != 0, r.nMove);
            }
        });
        e.Skip();
    });
    m_pNameEdit->SetFocus();
    m_pNameEdit->SelectAll();
    // Clears the modified mark, so that IsModified in EndEdit reports the user's own typing and
    // not the text the box was opened with.
    m_pNameEdit->DiscardEdits();
}

bool CEditorWnd::OnNameKey(wxKeyEvent& e)
{
    ENameKey key = ENameKey::Other;
    switch (e.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
        key = ENameKey::Up;
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        key = ENameKey::Down;
        break;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        key = ENameKey::Left;
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        key = ENameKey::Right;
        break;
    case WXK_TAB:
        key = ENameKey::Tab;
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        key = ENameKey::Enter;
        break;
    case WXK_ESCAPE:
        key = ENameKey::Esc;
        break;
    case WXK_NUMPAD_DECIMAL:
        // The keypad's decimal key types a full stop whatever the locale's separator.
        if (m_pNameEdit)
            m_pNameEdit->WriteText(".");
        return true;
    default:
        break;
    }
    // NameEditKey decides from the key and modifiers whether the edit ends, whether the text is
    // accepted and where to go next. If the edit does not end, false is returned and the text box
    // handles the key itself.
    const SNameKeyResult r = NameEditKey(key, e.ShiftDown(), e.ControlDown());
    if (!r.bEnd)
        return false;
    // The edit ends at once, so that the keys typed after this one go to the next name.
    EndEdit(r.nAccepted != 0, r.nMove);
    return true;
}

void CEditorWnd::CloseNameEditor()
{
    wxTextCtrl* ed = m_pNameEdit;
    // Cleared before the focus moves, for the same reason as in CloseCellEditor: the delayed focus
    // check must not find this box.
    m_pNameEdit = nullptr;
    if (!ed)
        return;
    const bool bHadFocus = wxWindow::FindFocus() == ed;
    if (bHadFocus)
        SetFocus();
    ed->Hide();
    DestroyLater(ed);
}

void CEditorWnd::NotifyNewColName(int32_t nDataCol, const std::string& sName)
{
    if (m_bDlgMode || !m_pDoc)
        return;
    if (CDocLinkHandler* h = m_pDoc->GetDocLinkHandler())
        h->NOTIFY_NewVarName(h, nDataCol, sName);
}

void CEditorWnd::NotifyNewRowName(int32_t nDataRow, const std::string& sName)
{
    if (m_bDlgMode || !m_pDoc)
        return;
    if (CDocLinkHandler* h = m_pDoc->GetDocLinkHandler())
        h->NOTIFY_NewSamName(h, nDataRow, sName);
}

int32_t CEditorWnd::GetNumSecVars() const
{
    const auto* t = m_pDoc ? dynamic_cast<const CRaw3DData*>(m_pDoc->GetRawData()) : nullptr;
    return t && t->IsOV2DataLayout() ? t->GetNumSecVars() : 0;
}

namespace {

// Holds the installed handler in a function-local static, created on first use. An empty handler
// means that the built-in dialog is shown.
GoToAsker& TheGoToAsker()
{
    static GoToAsker a;
    return a;
}
TwoPartNameAsker& TheTwoPartNameAsker()
{
    static TwoPartNameAsker a;
    return a;
}

/// "Invalid Format": the two parts of a three-way name.
bool RunTwoPartNameDialog(wxWindow* pParent, std::string& sPrimary, std::string& sSecondary)
{
    // Both names are written back only after OK, so on Cancel the caller's strings keep their
    // values.
    wxDialog dlg(pParent, wxID_ANY, "Invalid Format");
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(&dlg, wxID_ANY,
                              "This Value is Unacceptable. The Valid naming format is \" Primary Field - "
                              "Secondary Field\""),
             0, wxALL, 8);
    // Window ids stay below 32767 in this toolkit: the fields carry their numbers as names.
    auto field = [&](const char* sBox, const std::string& sText, const char* sName) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, &dlg, sBox);
        auto* t = new wxTextCtrl(box->GetStaticBox(), wxID_ANY, wxString::FromUTF8(sText), wxDefaultPosition,
                                 wxDefaultSize, 0, wxDefaultValidator, sName);
        t->SetMaxLength(kNameEditLimit);
        box->Add(t, 0, wxALL | wxEXPAND, 4);
        top->Add(box, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
        return t;
    };
    wxTextCtrl* pri = field("Primary Var/Sam Name", sPrimary, "38382");
    wxTextCtrl* sec = field("Secondary Var/Sam Name", sSecondary, "38383");
    top->Add(dlg.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    dlg.SetSizerAndFit(top);
    pri->SetFocus();
    pri->SelectAll();
    if (dlg.ShowModal() != wxID_OK)
        return false;
    sPrimary = pri->GetValue().utf8_string();
    sSecondary = sec->GetValue().utf8_string();
    return true;
}

/// "Goto": the column and row; a three-way table also by its primary and secondary vector.
bool RunGoToDialog(wxWindow* pParent, SGoToRequest& q)
{
    // Fills the fields both dialogs share, runs the dialog and copies the column and row back if
    // it was accepted. The request is left unchanged on Cancel.
    const auto run = [&](CGotoDlg& d) {
        d.pParentWindow = pParent;
        d.m_nNumCols = q.nNumCols;
        d.m_nNumRows = q.nNumRows;
        d.m_nCol = q.nCol;
        d.m_nRow = q.nRow;
        if (!RunEditDlg(d))
            return false;
        q.nCol = d.m_nCol;
        q.nRow = d.m_nRow;
        return true;
    };
    // A three-way table without secondary vectors gets the plain dialog. Layout 1 is shown as OV2
    // and any other value as O2V. The primary and secondary numbers just fill the dialog; the
    // answer comes back as a column and row here too.
    if (q.bThreeWay && q.nNumSec > 0) {
        CGoto3DDlg d;
        d.m_nLayout = q.nLayout == 1 ? kGotoLayoutOV2 : kGotoLayoutO2V;
        d.m_nNumPri = q.nNumPri;
        d.m_nNumSec = q.nNumSec;
        d.m_nPri = q.nPri;
        d.m_nSec = q.nSec;
        return run(d);
    }
    CGotoDlg d;
    return run(d);
}

} // namespace

GoToAsker SetGoToAsker(GoToAsker asker)
{
    // Returns the handler it replaces, so a caller can put that one back afterwards.
    return std::exchange(TheGoToAsker(), std::move(asker));
}

void SetTwoPartNameAsker(TwoPartNameAsker asker)
{
    TheTwoPartNameAsker() = std::move(asker);
}

bool CEditorWnd::AskTwoPartName(std::string& sPrimary, std::string& sSecondary)
{
    const TwoPartNameAsker& a = TheTwoPartNameAsker();
    // An installed handler takes the place of the dialog and must fill both parts itself when it
    // returns true.
    return a ? a(this, sPrimary, sSecondary) : RunTwoPartNameDialog(this, sPrimary, sSecondary);
}

bool CEditorWnd::AskGoTo(SGoToRequest& req)
{
    const GoToAsker& a = TheGoToAsker();
    return a ? a(this, req) : RunGoToDialog(this, req);
}

// ---- popup menus and commands ---------------------------------------------------------------------

bool CEditorWnd::IsStdDoc() const
{
    return dynamic_cast<CStdEditorDoc*>(m_pDoc) != nullptr;
}

bool CEditorWnd::Is3DDataSet() const
{
    return m_pDoc && m_pDoc->Is3DDataSet();
}

bool CEditorWnd::CanPasteFromClipboard()
{
    // Pasting needs a standard editor document; with any other document, or none, the answer is
    // false.
    auto* d = dynamic_cast<CStdEditorDoc*>(m_pDoc);
    return d && d->CanPasteFromClipboard();
}

void CEditorWnd::RouteDocCommand(int32_t nId)
{
    // Without a router the command is dropped without notice.
    if (m_commandRouter)
        m_commandRouter(nId);
}

void CEditorWnd::SendViewCommand(int32_t nId)
{
    if (m_commandRouter)
        m_commandRouter(nId);
}

const CRawData* CEditorWnd::GetRawTable() const
{
    return m_pDoc ? m_pDoc->GetRawData() : nullptr;
}

// Builds the wx menu for the controller's items and returns null for an empty list. The caller
// owns the menu. Menu ids come from an item's place in the list, not from its command number,
// because commands such as 56290 exceed the toolkit's id range.
wxMenu* CEditorWnd::BuildPopupMenu(const GridMenu& items) const
{
    if (items.empty())
        return nullptr;
    auto* menu = new wxMenu;
    for (size_t i = 0; i < items.size(); ++i) {
        const SGridMenuItem& it = items[i];
        if (it.nId == 0) {
            menu->AppendSeparator();
            continue;
        }
        wxMenuItem* mi = menu->Append(wxID_HIGHEST + 1 + int(i), wxString::FromUTF8(it.sText));
        mi->Enable(it.bEnabled);
    }
    return menu;
}

int32_t CEditorWnd::PopupCommandOf(const GridMenu& items, int nMenuId)
{
    // Undoes the numbering of BuildPopupMenu: wxID_HIGHEST + 3 gives index 2. A menu closed
    // without a choice yields an id below the range and so 0, meaning no command, as does a
    // disabled item. The list must be the one the menu was built from.
    const int i = nMenuId - (wxID_HIGHEST + 1);
    if (i < 0 || i >= int(items.size()) || !items[size_t(i)].bEnabled)
        return 0;
    return items[size_t(i)].nId;
}

void CEditorWnd::ShowPopupAt(int32_t x, int32_t y)
{
    try {
        // The controller handles the click first, which can change what is selected, and returns
        // the items that fit.
        const GridMenu items = m_controller.OnRButtonDown(x, y);
        std::unique_ptr<wxMenu> menu(BuildPopupMenu(items));
        if (!menu)
            return;
        // Repaints at once, so the effect of the click is on the screen before the menu waits for
        // the user.
        Update();
        const int nChosen = GetPopupMenuSelectionFromUser(*menu, wxPoint(x, y));
        // The command runs after the menu has closed. A result of 0 runs nothing, and an exception
        // from any step is reported here instead of leaving the event handler.
        if (const int32_t nCommand = PopupCommandOf(items, nChosen))
            m_controller.OnCommand(nCommand);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}
