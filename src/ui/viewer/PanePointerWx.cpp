/*
 * Connects a pane window's mouse, keyboard and menu events to the interaction object that holds
 * the rules, and carries out what that object asks for: capture, cursors, bands, pop-ups and
 * dialogs. Events flow from the handlers bound in the constructor into the interaction, which
 * calls back through the host methods; these mostly store state and invalidate areas, and the
 * overlay draws that state at the next paint. The handlers do nothing of their own until the view
 * has a sub-view. A static map finds the pointer of a view, and one session pointer is shared by
 * all panes.
 */
#include "ui/viewer/PanePointerWx.h"

#include "ui/viewer/SubViewMenuWx.h"
#include "ui/viewer/ViewerMenusWx.h"
#include "ui/viewer/ViewerOutputWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"

#include "appcore/DocLinkHandler.h"
#include "plotdlgs/SampleSelDlg.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/FrameUtil.h"
#include "viewing/PaneContextMenu.h"
#include "viewing/ViewCommands.h"
#include "viewing/ViewerView.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <map>

namespace {

// The map owns nothing: a pointer enters itself at construction and erases itself at destruction,
// so an entry lives exactly as long as its object.
std::map<const CViewerView*, CPanePointerWx*>& Registry()
{
    static std::map<const CViewerView*, CPanePointerWx*> m;
    return m;
}

// Returned by reference so that SetSession can assign it; null until then, and RunCommand passes
// it on as it is.
CViewerSession*& Session()
{
    static CViewerSession* p = nullptr;
    return p;
}

SPointerKeys KeysOf(const wxMouseState& e)
{
    return {e.ShiftDown(), e.ControlDown(), e.AltDown()};
}

// Keypad keys count as their main-block twins. Zero means the key is not one for the interaction,
// and the key handler tests for that before passing it on.
int32_t KeyOf(int wxKey)
{
    switch (wxKey) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return KEY_ENTER;
    case WXK_ESCAPE:
        return KEY_ESCAPE;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return KEY_LEFT;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return KEY_RIGHT;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return KEY_UP;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return KEY_DOWN;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        return KEY_DELETE;
    default:
        return 0;
    }
}

// Calls itself for nested pop-ups, each filled before it is appended; the parent menu then owns
// it. The pane-menu test comes before the command lookup, so such an item gets its picture even if
// the lookup would also find it.
void AddItems(wxMenu& menu, const std::vector<SContextItem>& items)
{
    for (const SContextItem& i : items) {
        if (i.bSeparator)
            menu.AppendSeparator();
        else if (i.IsPopup()) {
            auto* sub = new wxMenu;
            AddItems(*sub, i.sub);
            menu.AppendSubMenu(sub, wxString::FromUTF8(i.sText));
        } else if (IsPaneMenuCommand(i.nId)) {
            // Go To: the pane's picture, the active one's with a dot.
            AppendPaneMenuItem(menu, i.nId, wxString::FromUTF8(i.sText), wxEmptyString);
        } else if (const SViewCommand* c = FindViewCommand(i.nId); c && c->eMark != EMark::None) {
            // Graphical or Numerical, the overlays and sources that are on: a check mark.
            menu.AppendCheckItem(ViewerMenuId(i.nId), wxString::FromUTF8(i.sText));
        } else {
            menu.Append(ViewerMenuId(i.nId), wxString::FromUTF8(i.sText));
        }
    }
}

/// A document link seen by marking: the kind of marking as the view flags, the set as the selection.
class CLinkMarking : public IMarkLink {
public:
    // Keeps only a reference, so the handler must outlive this adapter or be detached first with
    // SetLink(nullptr).
    explicit CLinkMarking(CDocLinkHandler& h) : m_h(h) {}
    bool HasDependency(int32_t nKind) const override { return m_h.HasDependency(nKind); }
    void NotifyMarkingType(bool bVariables, bool bSamples) override
    {
        m_h.NOTIFY_NewViewFlags(&m_h, bVariables, bSamples);
    }
    void NotifyMarking(const CSet& marked) override { m_h.NOTIFY_NewSelection(&m_h, marked); }

private:
    CDocLinkHandler& m_h;
};

} // namespace

void CPanePointerWx::SetLink(CDocLinkHandler* pLink)
{
    // The mark document gets only a raw pointer to the adapter owned here, so both are replaced in
    // the same call. A null link clears both.
    m_pLink = pLink ? std::make_unique<CLinkMarking>(*pLink) : nullptr;
    m_pMarkDoc->SetLink(m_pLink.get());
}

CPanePointerWx::CPanePointerWx(CPaneWnd& wnd) : m_Wnd(wnd), m_DrawDialogs(&wnd)
{
    // The interaction is built on the view, this host and the mark document, so the mark document
    // has to exist first. Members are destroyed in reverse order of declaration, which lets the
    // interaction go before the mark document it refers to.
    CViewerView& view = wnd.GetView();
    // A paint under GTK 3 covers its whole region: new marks are drawn over a copy of the image.
    m_pMarkDoc = std::make_unique<CViewerMarkDocument>(view.GetDocument(), [&view](int32_t n, int32_t s) {
        view.RedrawOne(n, s == REDRAW_MARKS ? REDRAW_COPY : s);
    });
    m_pInteraction = std::make_unique<CPaneInteraction>(view, *this, *m_pMarkDoc);
    m_pInteraction->SetDrawDialogs(&m_DrawDialogs);
    // Mark > Evenly Distributed Samples Only... asks its dialog for the samples of the result.
    m_pInteraction->m_SelectSamples = [&view](std::vector<uint8_t>& sel) {
        // Only a result document has samples to choose from; for others the answer is false and
        // the selection stays as it was.
        auto* doc = dynamic_cast<CPreViewerDoc*>(&view.GetDocument());
        return doc && SelectEvenlyDistributedSamples(doc->GetResult(), sel);
    };
    // Mark > Outliers Only: the result's outlier sets become its marking, then every pane's.
    m_pInteraction->m_OutlierSets = [&view](CSet& s, CSet& x, CSet& y) {
        auto* doc = dynamic_cast<CPreViewerDoc*>(&view.GetDocument());
        if (!doc)
            return;
        // The document's own marking is changed first and the three sets are read back from it, so
        // the order cannot be turned round. For a document of another kind the sets are left
        // untouched.
        doc->MarkOutliers();
        s = doc->GetMarkedSams();
        x = doc->GetMarkedXVars();
        y = doc->GetMarkedYVars();
    };
    Registry()[&view] = this;

    // Bound after the window's own handlers, so these run first; the window's still run after.
    wnd.Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        if (!Ready()) {
            e.Skip();
            return;
        }
        e.Skip();
        // The view's setting can change between clicks, so it is copied at each one. The position
        // and keys are captured by value below, because the event no longer exists when the
        // deferred call runs.
        m_pInteraction->m_bObjectInfo = m_Wnd.GetView().IsObjectInfoOn();
        // The window's activation first; then the click is the pointer's.
        m_Wnd.CallAfter(
            [this, x = e.GetX(), y = e.GetY(), k = KeysOf(e)] { m_pInteraction->OnLButtonDown(x, y, k); });
    });
    wnd.Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
        e.Skip();
        if (Ready())
            m_Wnd.CallAfter([this, x = e.GetX(), y = e.GetY()] {
                // Asked again, because the view may have lost its sub-view between the event and
                // this deferred call.
                if (Ready())
                    m_pInteraction->OnLButtonDblClk(x, y);
            });
    });
    wnd.Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        if (!Ready()) {
            e.Skip();
            return;
        }
        m_pInteraction->OnLButtonUp(e.GetX(), e.GetY());
        e.Skip();
    });
    wnd.Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        if (!Ready()) {
            e.Skip();
            return;
        }
        m_pInteraction->OnMouseMove(e.GetX(), e.GetY());
        e.Skip();
    });
    // The capture is already gone here, so nothing is released. Resetting the cursor number
    // matters: SetCursor ignores a repeated number, and the next mode could otherwise fail to show
    // its cursor.
    wnd.Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        if (Ready())
            m_pInteraction->OnCaptureLost();
        m_nCursor = CURSOR_NONE;
    });
    wnd.Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& e) {
        if (!Ready()) {
            e.Skip();
            return;
        }
        // Outside the special modes the event is skipped, and the window's usual cursor applies.
        if (m_pInteraction->IsInSpecialMode() && m_nCursor != CURSOR_NONE)
            e.SetCursor(wxCursor(StockCursor(m_nCursor)));
        else
            e.Skip();
    });
    wnd.Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (!Ready()) {
            e.Skip();
            return;
        }
        // The interaction has first claim on the keys it knows. One it does not use falls through
        // to Ctrl+U and then to Skip(), without which wxWidgets would send no character event and
        // the + and - handler below would never run.
        const int k = e.GetKeyCode();
        const SPointerKeys keys{e.ShiftDown(), e.ControlDown(), e.AltDown()};
        // Each key-down is one step, auto-repeated ones too.
        if (const int32_t n = KeyOf(k); n && m_pInteraction->OnKeyDown(n, keys))
            return;
        if (e.ControlDown() && (k == 'U' || k == 'u')) {
            RunCommand(ID_UNMARK_ALL);
            return;
        }
        e.Skip();
    });
    wnd.Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
        if (!Ready()) {
            e.Skip();
            return;
        }
        // Plus and minus are taken from the character event because the key that produces them
        // depends on the keyboard layout. Keys without a character report WXK_NONE, and their key
        // code is used instead.
        const int c = e.GetUnicodeKey() != WXK_NONE ? static_cast<int>(e.GetUnicodeKey()) : e.GetKeyCode();
        if (c == '+' || e.GetKeyCode() == WXK_NUMPAD_ADD)
            RunCommand(42505);
        else if (c == '-' || e.GetKeyCode() == WXK_NUMPAD_SUBTRACT)
            RunCommand(42506);
        else
            e.Skip();
    });
    wnd.Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
        // Once handled, the event is not skipped; it would otherwise travel up to the parent
        // windows, which could open a menu of their own.
        if (Ready())
            OnContextMenu(e.GetPosition());
        else
            e.Skip();
    });
    wnd.SetPaintOverlay([this](wxDC& dc) { PaintOverlay(dc); });
}

CPanePointerWx::~CPanePointerWx()
{
    // The window is still used here, so it must outlive this object. A window must not be
    // destroyed while it holds the capture, and the overlay callback holds this pointer, so both
    // are given up before the view's entry is erased.
    if (m_pInfo)
        m_pInfo->Destroy();
    if (m_Wnd.HasCapture())
        m_Wnd.ReleaseMouse();
    m_Wnd.SetPaintOverlay({});
    Registry().erase(&m_Wnd.GetView());
}

CPanePointerWx* CPanePointerWx::Of(const CViewerView& view)
{
    auto it = Registry().find(&view);
    return it == Registry().end() ? nullptr : it->second;
}

void CPanePointerWx::SetSession(CViewerSession* p)
{
    Session() = p;
}

bool CPanePointerWx::Ready() const
{
    // Having a sub-view is the condition for handling events and for running commands.
    return m_Wnd.GetView().GetSubView() != nullptr;
}

// Returns false without a sub-view. The object information setting is refreshed first, as for a
// click, so a command works with the view's present state.
bool CPanePointerWx::RunCommand(int32_t nId)
{
    if (!Ready())
        return false;
    m_pInteraction->m_bObjectInfo = m_Wnd.GetView().IsObjectInfoOn();
    return RunPaneCommand(nId, *m_pInteraction, this, Session());
}

// The eight numbered rotation cursors share four double-headed arrows, since opposite directions
// look alike: 1 and 2 are horizontal, 3 and 4 vertical, 5 and 8 one diagonal, 6 and 7 the other.
// Unknown numbers give the plain arrow.
wxStockCursor CPanePointerWx::StockCursor(int32_t nCursor)
{
    switch (nCursor) {
    case CURSOR_NO:
        return wxCURSOR_NO_ENTRY;
    case CURSOR_MARK:
    case CURSOR_PLACE:
        return wxCURSOR_CROSS;
    case CURSOR_ROTATE_FIRST + 1:
    case CURSOR_ROTATE_FIRST + 2:
        return wxCURSOR_SIZEWE;
    case CURSOR_ROTATE_FIRST + 3:
    case CURSOR_ROTATE_FIRST + 4:
        return wxCURSOR_SIZENS;
    case CURSOR_ROTATE_FIRST + 5:
    case CURSOR_ROTATE_FIRST + 8:
        return wxCURSOR_SIZENWSE;
    case CURSOR_ROTATE_FIRST + 6:
    case CURSOR_ROTATE_FIRST + 7:
        return wxCURSOR_SIZENESW;
    case CURSOR_ROTATE_FIRST:
        return wxCURSOR_SIZING;
    default:
        return wxCURSOR_ARROW;
    }
}

void CPanePointerWx::CaptureMouse()
{
    // wxWidgets stacks captures, so a second one would need a second release; the test keeps it to
    // one.
    if (!m_Wnd.HasCapture())
        m_Wnd.CaptureMouse();
}

void CPanePointerWx::ReleaseMouse()
{
    if (m_Wnd.HasCapture())
        m_Wnd.ReleaseMouse();
    // The stored number is cleared along with the window's cursor; otherwise asking for the same
    // cursor again would be taken as no change.
    m_nCursor = CURSOR_NONE;
    m_Wnd.SetCursor(wxNullCursor);
}

bool CPanePointerWx::HasCapture() const
{
    return m_Wnd.HasCapture();
}

void CPanePointerWx::SetCursor(int32_t nCursor)
{
    if (nCursor == m_nCursor)
        return;
    m_nCursor = nCursor;
    m_Wnd.SetCursor(wxCursor(StockCursor(nCursor)));
}

void CPanePointerWx::RefreshOutline(const SDevRect& r)
{
    // Only the outline's strips are painted again: the image shows through there.
    const wxRect all(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
    // The rectangle includes its right and bottom edges, hence the + 1 above: left 10 and right 19
    // make a width of 10, and GetRight() gives 19 again.
    m_Wnd.RefreshRect(wxRect(all.x, all.y, all.width, 1), false);
    m_Wnd.RefreshRect(wxRect(all.x, all.GetBottom(), all.width, 1), false);
    m_Wnd.RefreshRect(wxRect(all.x, all.y, 1, all.height), false);
    m_Wnd.RefreshRect(wxRect(all.GetRight(), all.y, 1, all.height), false);
}

void CPanePointerWx::DrawBand(const SDevRect* pOld, const SDevRect* pNew)
{
    // The band is painted over the image copy: a pane that would only draw marks copies it.
    if (CSubView* p = m_Wnd.GetView().GetSubView(); p && p->m_nDrawState == REDRAW_MARKS)
        p->m_nDrawState = REDRAW_COPY;
    // The old outline is invalidated as well as the new one, so the next paint restores the image
    // under the one and draws the other. The band is stored normalized, which lets PaintOverlay
    // use it directly; a null pNew ends it.
    if (pOld)
        RefreshOutline(NormalizedRect(*pOld));
    m_Band.reset();
    if (pNew) {
        m_Band = NormalizedRect(*pNew);
        RefreshOutline(*m_Band);
    }
}

void CPanePointerWx::DrawItemFeedback(const SDevRect* pRect, bool bLine, bool bDashed)
{
    // Only lower draw states are raised to a copy; a pane already due for a fuller redraw keeps
    // it.
    if (CSubView* p = m_Wnd.GetView().GetSubView(); p && p->m_nDrawState < REDRAW_COPY)
        p->m_nDrawState = REDRAW_COPY;
    // Kept as given, not normalized, because a line has a direction: from (30,10) to (10,30) would
    // become (10,10) to (30,30), the other diagonal. PaintOverlay normalizes it only when it draws
    // a rectangle.
    m_ItemFeedback = pRect ? std::optional<SDevRect>(*pRect) : std::nullopt;
    m_bFeedbackLine = bLine;
    m_bFeedbackDashed = bDashed;
    m_Wnd.Refresh(false);
}

// Draws from the stored state only, in a fixed order: the item outline, then the band, then the
// information pointer on top.
void CPanePointerWx::PaintOverlay(wxDC& dc)
{
    if (m_ItemFeedback) {
        const SDevRect& r = *m_ItemFeedback;
        const PlotColor c = DrawItemColors()[1];
        // The colour is packed with red in the high byte: 0xFF8000 gives red 255, green 128 and
        // blue 0.
        const wxColour col(static_cast<unsigned char>((c >> 16) & 0xFF),
                           static_cast<unsigned char>((c >> 8) & 0xFF), static_cast<unsigned char>(c & 0xFF));
        dc.SetPen(wxPen(col, 1, m_bFeedbackDashed ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        if (m_bFeedbackLine) {
            dc.DrawLine(r.left, r.top, r.right, r.bottom);
        } else {
            const SDevRect n = NormalizedRect(r);
            dc.DrawRectangle(n.left, n.top, n.right - n.left + 1, n.bottom - n.top + 1);
        }
    }
    if (m_Band) {
        const SDevRect& r = *m_Band;
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
    }
    if (m_InfoPointer) {
        wxPoint pts[3];
        // The triangle is kept in screen coordinates, like the box it belongs to, and is converted
        // at each paint.
        for (size_t i = 0; i < 3; ++i)
            pts[i] =
                m_Wnd.ScreenToClient(wxPoint(m_InfoPointer->triangle[i][0], m_InfoPointer->triangle[i][1]));
        const wxColour bk = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
        dc.SetBrush(wxBrush(bk));
        dc.SetPen(wxPen(bk));
        // The fill has no visible edge of its own. Only the two sides that meet at pts[0] are then
        // drawn in grey, so the side between pts[1] and pts[2] stays open towards the box.
        dc.DrawPolygon(3, pts, 0, 0, wxWINDING_RULE);
        dc.SetPen(wxPen(wxColour(128, 128, 128)));
        dc.DrawLine(pts[1], pts[0]);
        dc.DrawLine(pts[0], pts[2]);
    }
}

void CPanePointerWx::ShowObjectInfo(int32_t x, int32_t y, const std::vector<std::string>& lines)
{
    // Only one box is shown at a time. The member is cleared before the new box is stored, so a
    // late destroy event of the old one does not match it and cannot clear the new pointer.
    if (m_pInfo) {
        m_pInfo->Destroy();
        m_pInfo = nullptr;
    }
    const wxPoint screen = m_Wnd.ClientToScreen(wxPoint(x, y));
    const int nDisplay = wxDisplay::GetFromWindow(&m_Wnd);
    const wxRect geo = wxDisplay(static_cast<unsigned>(nDisplay >= 0 ? nDisplay : 0)).GetGeometry();
    // The placement works relative to the display, and the offset is added back afterwards. On a
    // display starting at x = 1920, a click at 2000 is placed as 80 and the results are moved
    // right by 1920.
    m_InfoPointer = PlaceInfoPointer(screen.x - geo.x, screen.y - geo.y, geo.width, geo.height);
    for (auto& p : m_InfoPointer->triangle) {
        p[0] += geo.x;
        p[1] += geo.y;
    }
    m_InfoPointer->anchor[0] += geo.x;
    m_InfoPointer->anchor[1] += geo.y;
    m_pInfo = new CObjectInfoPopup(&m_Wnd, lines, *m_InfoPointer, screen);
    // Bound before the box is shown, so however it closes, the pointer is forgotten and painted
    // away. Destroy events of child windows can arrive here too, hence the comparison.
    m_pInfo->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        if (e.GetWindow() == m_pInfo) {
            m_pInfo = nullptr;
            m_InfoPointer.reset();
            m_Wnd.Refresh(false);
        }
        e.Skip();
    });
    m_pInfo->Popup();
    m_Wnd.Refresh(false);
}

bool CPanePointerWx::ShowFullScreen()
{
    ::ShowFullScreen(wxGetTopLevelParent(&m_Wnd), m_Wnd.GetView());
    // Tells whether the view is graphical, not whether the full screen was opened.
    return m_Wnd.GetView().IsGraphical();
}

void CPanePointerWx::Repaint()
{
    m_Wnd.Refresh(false);
}

// Like the two below, it runs a modal dialog over the top-level window, and true means that the
// model accepted the input. The dialog keeps a reference to the model, which the caller must keep
// alive during the call.
bool CPanePointerWx::AxisRanges(CAxisRangeModel& m)
{
    CAxisRangeDlgWx dlg(wxGetTopLevelParent(&m_Wnd), m);
    return dlg.ShowModal() == wxID_OK;
}

bool CPanePointerWx::Viewpoint(CViewpointModel& m)
{
    CViewpointDlgWx dlg(wxGetTopLevelParent(&m_Wnd), m);
    return dlg.ShowModal() == wxID_OK;
}

bool CPanePointerWx::SelectBars(CSelectBarsModel& m)
{
    CSelectBarsDlgWx dlg(wxGetTopLevelParent(&m_Wnd), m);
    return dlg.ShowModal() == wxID_OK;
}

// The caller owns the returned menu. Only a result document fills the source items and can add a
// Plot submenu; for others the source list is passed on empty.
wxMenu* CPanePointerWx::NewContextMenu() const
{
    CViewerView& view = m_Wnd.GetView();
    CViewerDoc& doc = view.GetDocument();
    CMenuItems source;
    auto* pre = dynamic_cast<CPreViewerDoc*>(&doc);
    if (pre)
        source = pre->BuildSourceMenu(view.GetSubViewNo());
    auto* menu = new wxMenu;
    // A result's Plot menu comes first: a pane without a plot offers what it can show.
    if (pre) {
        // Not yet owned by any menu, so when it stays empty it must be deleted here; appending it
        // hands it over.
        auto* plot = new wxMenu;
        FillMenu(*plot, pre->SetupPlotMenu());
        if (plot->GetMenuItemCount() > 0) {
            menu->AppendSubMenu(plot, "&Plot");
            menu->AppendSeparator();
        } else {
            delete plot;
        }
    }
    AddItems(*menu, PaneContextMenu(doc.GetDocType(), doc.GetNoOfSV(), &source));
    return menu;
}

void CPanePointerWx::OnContextMenu(wxPoint screen)
{
    m_pInteraction->OnContextMenu();
    // A menu opened from the keyboard has no position; (-1, -1) is passed on for it, and
    // ContextMenuClientPoint settles where the menu goes.
    wxPoint client = screen == wxDefaultPosition ? wxPoint(-1, -1) : m_Wnd.ScreenToClient(screen);
    const auto at = ContextMenuClientPoint(client.x, client.y);
    std::unique_ptr<wxMenu> menu(NewContextMenu());
    CViewerView& view = m_Wnd.GetView();
    // PopupMenu returns only when the menu has closed, so the flag is set for exactly the time it
    // is open. It does not take the menu over either; the unique_ptr frees it afterwards.
    view.SetContextMenuOpen(true);
    m_Wnd.PopupMenu(menu.get(), wxPoint(at[0], at[1]));
    view.SetContextMenuOpen(false);
}
