/*
 * Wraps toolkit controls so that a field's content is checked when the focus moves on, and paints
 * combo and list entries in columns. An edit that loses the focus only files a request with the
 * nearest action target above it; the next control that takes the focus posts a perform step,
 * which lets the dialog judge first and then the field's own check. A refused field gets the focus
 * back, and an out-of-range value opens a small dialog that proposes a replacement. One
 * program-wide flag keeps perform steps from nesting, because the messages and dialogs of a check
 * move the focus themselves.
 */
#include "ui/controls/ExtControls.h"

#include "base/Assert.h"
#include "numeric/Text.h"
#include "platform/DesktopLocale.h"
#include "platform/UserHooks.h"

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace {

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

std::string Utf8(const wxString& s)
{
    return std::string(s.utf8_str());
}

/// The window being checked by a running perform step (one for the whole program: checks never
/// nest, a second one answers -1).
wxWeakRef<wxWindow> g_checking;
bool g_bPerforming = false;

// Goes through the hook table rather than straight to the toolkit, as does the OK/Cancel question
// in CErrorDlg::TransferDataFromWindow.
int Info(const std::string& sText)
{
    return plat::Hooks().MessageBox(sText, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
}

// Replaces the first percent sign and the character after it, whatever that is: "Syntax
// error:\n%s" with "1,,3" ends in "1,,3". The inserted text is not scanned again, so a percent
// sign typed by the user stays as typed. A format without a placeholder comes back unchanged.
std::string Format1(std::string_view sFormat, const std::string& sArg)
{
    std::string s(sFormat);
    const size_t p = s.find('%');
    if (p != std::string::npos && p + 1 < s.size())
        s.replace(p, 2, sArg);
    return s;
}

} // namespace

// Starts at the parent, so a window is never its own target, and stops after testing the first
// top-level window. A field in a nested dialog therefore never reaches the dialog underneath. Null
// if there is no target on the way, or for a null window.
IActionTarget* FindActionTarget(wxWindow* pWnd)
{
    for (wxWindow* w = pWnd ? pWnd->GetParent() : nullptr; w; w = w->GetParent()) {
        if (auto* t = dynamic_cast<IActionTarget*>(w))
            return t;
        if (w->IsTopLevel())
            break;
    }
    return nullptr;
}

// Defers the perform step until the focus change is over, since a check may open a message box or
// move the focus again. The target is looked up when the step runs, not when it is posted, and the
// weak reference covers a control that was destroyed in between.
void PostPerformAction(wxWindow* pCtrl)
{
    wxWeakRef<wxWindow> self(pCtrl);
    pCtrl->CallAfter([self]() {
        wxWindow* w = self.get();
        if (!w || g_bPerforming)
            return;
        if (IActionTarget* t = FindActionTarget(w))
            t->OnPerformAction();
    });
}

// Looks for a usable parent in falling order: the visible top-level window around the focus, the
// active window, the application's top window. It can still return null, for instance without an
// application object.
wxWindow* ActiveParent()
{
    if (wxWindow* f = wxWindow::FindFocus())
        if (wxWindow* top = wxGetTopLevelParent(f); top && top->IsShown())
            return top;
    if (wxWindow* a = wxGetActiveWindow())
        return a;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// ---- the pending check ---------------------------------------------------------------------------

void CActionQueue::Request(wxWindow* pRequester, int nActionId)
{
    // Zero means "nothing pending" in m_nPendingAction, so it cannot serve as an action id.
    if (!VCHECK(nActionId != 0, "CExtDialog::OnRequestAction-1"))
        return;
    // A field that loses the focus to the message of its own check is not asked again.
    if (g_bPerforming && pRequester && pRequester == g_checking.get())
        return;
    // There is a single slot: a later request replaces an earlier one that has not been performed
    // yet.
    m_nPendingAction = nActionId;
    m_requester = pRequester;
}

wxWindow* CActionQueue::GetChecking()
{
    return g_checking.get();
}

// Returns -1 if a perform step is already running, 0 if the content was refused or a check threw,
// and 1 if nothing was pending or no check objected. Otherwise the value comes from `own` or from
// the field. CExtDialog::OnOK treats everything up to 0 as a reason to stay open.
int CActionQueue::Perform(wxWindow* pSelf, const std::function<int(int, bool&)>& own)
{
    if (g_bPerforming)
        return -1;
    g_bPerforming = true;
    // The id is taken out before any check runs. A refused check is thus not repeated until
    // someone asks again, and a request that another control files during the check stays pending
    // for the next step.
    const int nId = m_nPendingAction;
    m_nPendingAction = 0;
    int nResult = 1;
    wxWindow* pRequester = m_requester.get();
    try {
        if (nId != 0) {
            // Without a living requester the dialog stands in for it, which also skips the field
            // check below: only `own` is asked.
            if (!pRequester)
                pRequester = pSelf;
            g_checking = pRequester;
            bool bHandled = false;
            // The owner is asked first. If it sets bHandled, its result stands; if not, the
            // requester's own check replaces that result.
            nResult = own ? own(nId, bHandled) : 1;
            if (!bHandled && pRequester != pSelf) {
                // A requester that offers no field check counts as accepted.
                auto* check = dynamic_cast<IFieldCheck*>(pRequester);
                nResult = check ? check->CheckField(pSelf) : 1;
                // Only a plain 0 brings the focus back; -1 means a check was already busy and
                // leaves the focus alone. A field that is not visible on screen, such as one on a
                // hidden page, is not focused.
                if (nResult == 0 && pRequester->IsShownOnScreen())
                    pRequester->SetFocus();
            }
        }
    } catch (...) {
        // An exception counts as a refusal. Catching it here also guarantees that the two globals
        // below are reset; with g_bPerforming left on, every later step in the program would
        // return -1.
        nResult = 0;
    }
    g_checking = nullptr;
    g_bPerforming = false;
    return nResult;
}

// ---- CExtDialog ------------------------------------------------------------------------------------

CExtDialog::CExtDialog(wxWindow* pParent, wxWindowID id, const wxString& sTitle, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxDialog(pParent, id, sTitle, pos, size, style)
{
    // The pending check has to run before the dialog closes, so OK goes to the class's own
    // handler.
    Bind(wxEVT_BUTTON, &CExtDialog::OnOK, this, wxID_OK);
    // Any control that takes the focus runs the pending check, plain ones (a read-only field, a
    // multi-line text) too; Cancel does not, and neither does the field that asked.
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& e) {
        e.Skip();
        if (m_actions.GetPendingAction() == 0)
            return;
        // Posted rather than run at once, because the focus may still be moving. The conditions
        // are read again when the call runs: by then the focus may sit in another top-level
        // window, or another perform step may have started.
        CallAfter([this]() {
            wxWindow* f = wxWindow::FindFocus();
            if (g_bPerforming || !f || wxGetTopLevelParent(f) != this || f->GetId() == wxID_CANCEL ||
                f == m_actions.GetRequester())
                return;
            OnPerformAction();
        });
    });
}

void CExtDialog::OnRequestAction(wxWindow* pRequester, int nActionId)
{
    m_actions.Request(pRequester, nActionId);
}

// Hands the virtual PerformAction to the queue as the owner's say, so a derived dialog can judge
// an action itself and fall back on the field's check for the rest.
int CExtDialog::OnPerformAction()
{
    return m_actions.Perform(this, [this](int nId, bool& bHandled) { return PerformAction(nId, bHandled); });
}

// Claims nothing: with bHandled false, the queue goes on to the requester's own check.
int CExtDialog::PerformAction(int /*nActionId*/, bool& bHandled)
{
    bHandled = false;
    return 1;
}

// Runs the pending check first and stays open on a refusal, and also on -1, when a check is still
// in progress. Only then do the toolkit's validation and data transfer get their turn, each of
// which can also keep the dialog open.
void CExtDialog::OnOK(wxCommandEvent& /*e*/)
{
    if (OnPerformAction() <= 0)
        return;
    if (!Validate() || !TransferDataFromWindow())
        return;
    EndModal(wxID_OK);
}

// ---- buttons -----------------------------------------------------------------------------------

CExtButton::CExtButton(wxWindow* pParent, wxWindowID id, const wxString& sLabel, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxButton(pParent, id, sLabel, pos, size, style)
{
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        // The event is passed on because the native control needs it for its own focus handling;
        // the other focus handlers here do the same.
        e.Skip();
        PostPerformAction(this);
    });
}

CExtCheckBox::CExtCheckBox(wxWindow* pParent, wxWindowID id, const wxString& sLabel, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxCheckBox(pParent, id, sLabel, pos, size, style)
{
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        PostPerformAction(this);
    });
}

// On a disabled box the switch takes effect at once: turning it on stores the mark and clears the
// box, turning it off shows the stored mark again. The old flag is compared with the new one, so
// it may only be overwritten at the end. On an enabled box just the flag changes.
void CExtCheckBox::SetUncheckWhenDisabled(bool bOn)
{
    if (!IsThisEnabled()) {
        if (!m_bUncheckWhenDisabled && bOn) {
            m_bKeptCheck = wxCheckBox::GetValue();
            wxCheckBox::SetValue(false);
        } else if (m_bUncheckWhenDisabled && !bOn) {
            wxCheckBox::SetValue(m_bKeptCheck);
        }
    }
    m_bUncheckWhenDisabled = bOn;
}

// While the box is disabled and shown unchecked, the new state goes into m_bKeptCheck and appears
// when the box is enabled. GetCheck reads from the same place, so callers never notice the cleared
// display: a checked box that gets disabled still answers true.
void CExtCheckBox::SetCheck(bool b)
{
    if (m_bUncheckWhenDisabled && !IsThisEnabled())
        m_bKeptCheck = b;
    else
        wxCheckBox::SetValue(b);
}

bool CExtCheckBox::GetCheck() const
{
    return (m_bUncheckWhenDisabled && !IsThisEnabled()) ? m_bKeptCheck : wxCheckBox::GetValue();
}

// The stored mark moves only on a real change of state. Without that test a second Enable(false)
// would read the already cleared box and lose the mark. The old state must be read before the base
// call changes it.
bool CExtCheckBox::Enable(bool bEnable)
{
    const bool bWas = IsThisEnabled();
    const bool bChanged = wxCheckBox::Enable(bEnable);
    if (bChanged && m_bUncheckWhenDisabled && bWas != bEnable) {
        if (bEnable) {
            wxCheckBox::SetValue(m_bKeptCheck);
        } else {
            m_bKeptCheck = wxCheckBox::GetValue();
            wxCheckBox::SetValue(false);
        }
    }
    return bChanged;
}

// ---- column painting ------------------------------------------------------------------------------

void CColumnPainter::DrawEntry(wxDC& dc, int x, int y, const std::string& sText, int nItemHeight, bool bList)
{
    // The columns are settled before anything is painted. This call may change m_cols, which is
    // why the const paint methods of the controls cast their constness away to get here.
    m_cols.EnsureOneColumn();
    if (sText.empty())
        return;
    const std::vector<std::string> pieces = ctl::SplitEntry(sText);
    const int nCols = m_cols.GetNumColumns();
    // Piece i belongs to column i. Pieces beyond the last column are not painted, and columns
    // without a piece stay blank.
    for (int i = 0; i < nCols && i < static_cast<int>(pieces.size()); ++i) {
        std::string piece = pieces[static_cast<size_t>(i)];
        const int start = m_cols.GetColumnPos(i);
        const int end = m_cols.GetColumnEndPos(i);
        const int px = x + start;
        double pct = 0;
        if (ctl::ReadBarPercent(piece, pct)) {
            // The bar fills its share of the column, rounded down: a column from 100 to 180 at 25
            // percent gives 20 pixels. A share below one pixel draws nothing, and the piece is
            // never shown as text.
            const int w = static_cast<int>((end - start) * pct / 100.0);
            if (w > 0) {
                dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION)));
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.DrawRectangle(px, y + 1, w, std::max(1, nItemHeight - 5));
            }
            continue;
        }
        if (piece.find("\\BITMAP:") != std::string::npos)
            continue; // the program has no bitmap resources: the column stays empty
        // The colour and line marks are read for list boxes only; combo boxes pass false, so such
        // a mark in their entries would be painted as ordinary text.
        if (bList) {
            // The 11 is the length of the mark up to and including its bracket. The number holds
            // red in the lowest byte, then green, then blue: 255 is red, 65280 green, 16711680
            // blue. Text before the mark is dropped, and without a closing bracket the piece is
            // left as it is. The colour also stays in force for the later columns of the entry,
            // and it overrides the highlight colour of a selected row.
            if (const size_t p = piece.find("\\TEXTCOLOR("); p != std::string::npos) {
                const std::string rest = piece.substr(p + 11);
                const size_t close = rest.find(')');
                if (close != std::string::npos) {
                    const long c = ctl::TextToLong(rest.substr(0, close));
                    dc.SetTextForeground(wxColour(static_cast<unsigned char>(c & 0xFF),
                                                  static_cast<unsigned char>((c >> 8) & 0xFF),
                                                  static_cast<unsigned char>((c >> 16) & 0xFF)));
                    piece = rest.substr(close + 1);
                }
            }
            // Read after the colour mark, so the line takes the colour just set; a line mark
            // written in front of a complete colour mark has already been cut off. The line starts
            // at 0 rather than at the column, so it runs across the whole row. At y - 2 it lies on
            // the row's top edge, because CExtListBox::OnDrawItem passes the top plus 2. The 9
            // skips the mark and its blank.
            if (const size_t p = piece.find("\\TOPLINE "); p != std::string::npos) {
                dc.SetPen(wxPen(dc.GetTextForeground()));
                dc.DrawLine(0, y - 2, 1024, y - 2);
                piece = piece.substr(p + 9);
            }
        }
        const wxString text = Wx(piece);
        const int width = dc.GetTextExtent(text).GetWidth();
        // A right-adjusted text ends at the column's end and is not shortened, so one that is too
        // wide runs to the left into the column before it.
        if (m_cols.IsRightAdjust(i)) {
            dc.DrawText(text, x + end - width, y);
        } else if (i != nCols - 1 && width >= end - start) {
            // Only a column with a neighbour to its right is cut, to the characters that fit its
            // width; the callback measures the first k of them. The last column is painted in
            // full.
            const size_t n = ctl::FitCharacters(piece, end - start, [&](size_t k) {
                return dc.GetTextExtent(Wx(piece.substr(0, k))).GetWidth();
            });
            dc.DrawText(Wx(piece.substr(0, n)), px, y);
        } else {
            dc.DrawText(text, px, y);
        }
    }
}

// ---- CExtComboBox -------------------------------------------------------------------------------

CExtComboBox::CExtComboBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxOwnerDrawnComboBox(pParent, id, wxEmptyString, pos, size, 0, nullptr, wxCB_READONLY)
{
    m_cols.SetAllEnds(std::max(0, GetClientSize().GetWidth() - 2));
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // Ends that were not set follow the width.
        const int w = std::max(0, e.GetSize().GetWidth() - 2);
        for (int i = 0; i < ctl::CColumnLayout::kMaxColumns; ++i)
            if (!m_cols.IsEndSet(i) && i == m_cols.GetNumColumns() - 1)
                m_cols.SetColumnEnd(i, std::max(w, m_cols.GetColumnPos(i)));
        e.Skip();
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        PostPerformAction(this);
    });
    // Esc in the open list closes the list only, not the dialog around it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // Returning without Skip ends the key's journey, so the dialog never sees this Esc. With
        // the list closed it passes on and cancels as usual.
        if (e.GetKeyCode() == WXK_ESCAPE && IsPopupShown()) {
            Dismiss();
            return;
        }
        e.Skip();
    });
}

// Dialog units scale with the font: horizontally, one is a quarter of the average character width,
// so at 8 pixels per character 10 units become 20 pixels. Only the horizontal part is used.
int CExtComboBox::ToPixels(int n, bool bDlgUnits) const
{
    return bDlgUnits ? ConvertDialogToPixels(wxPoint(n, 0)).x : n;
}

bool CExtComboBox::SetColumnPos(int nPos, bool bDlgUnits)
{
    // A position the layout refuses returns false and leaves the column ends alone.
    const bool b = m_cols.AppendColumn(ToPixels(nPos, bDlgUnits));
    // A new last column ends at the right edge unless told otherwise.
    if (b)
        m_cols.SetColumnEnd(
            m_cols.GetNumColumns() - 1,
            std::max(GetClientSize().GetWidth() - 2, m_cols.GetColumnPos(m_cols.GetNumColumns() - 1)));
    return b;
}

// Measures where another control starts relative to this one, through screen coordinates, so the
// two need not share a direct parent. With this control at 100, the other at 180 and an offset of
// 5, the result is 85. The positions are read once: call it after the layout has placed both
// controls, as the columns do not follow later moves. Callers treat any negative result as a
// failure.
int CExtComboBox::GetControlPos(int nCtrlId, int nOffset, bool bDlgUnits) const
{
    wxWindow* pOther = GetParent() ? GetParent()->FindWindow(nCtrlId) : nullptr;
    if (!VCHECK(pOther != nullptr, "CExtComboBox::GetControlPos-1"))
        return -1;
    const int pos = pOther->GetScreenPosition().x - GetScreenPosition().x + ToPixels(nOffset, bDlgUnits);
    VCHECK(pos >= 0, "CExtComboBox::GetControlPos-2");
    return pos;
}

bool CExtComboBox::SetColumnPosFromControl(int nCtrlId, int nOffset, bool bDlgUnits)
{
    const int pos = GetControlPos(nCtrlId, nOffset, bDlgUnits);
    // The value is already in pixels, so it must not be converted from dialog units a second time.
    return pos >= 0 && SetColumnPos(pos);
}

bool CExtComboBox::SetColumnEndPos(int nCol, int nPos, bool bDlgUnits)
{
    return m_cols.SetColumnEnd(nCol, ToPixels(nPos, bDlgUnits));
}

bool CExtComboBox::SetLastColumnEndPos(int nPos, bool bDlgUnits)
{
    return SetColumnEndPos(m_cols.GetNumColumns() - 1, nPos, bDlgUnits);
}

bool CExtComboBox::SetColumnEndPosFromControl(int nCol, int nCtrlId, int nOffset, bool bDlgUnits)
{
    const int pos = GetControlPos(nCtrlId, nOffset, bDlgUnits);
    return pos >= 0 && m_cols.SetColumnEnd(nCol, pos);
}

bool CExtComboBox::SetLastColumnEndPosFromControl(int nCtrlId, int nOffset, bool bDlgUnits)
{
    return SetColumnEndPosFromControl(m_cols.GetNumColumns() - 1, nCtrlId, nOffset, bDlgUnits);
}

// The number itself is stored in the pointer-sized client data; nothing is allocated, so there is
// nothing to free. GetItemData turns it back.
int CExtComboBox::AddItem(const std::string& sText, long nData)
{
    return Append(Wx(sText), reinterpret_cast<void*>(static_cast<intptr_t>(nData)));
}

// Returns -1 for a row that does not exist, which cannot be told from a stored -1.
long CExtComboBox::GetItemData(int n) const
{
    if (n < 0 || n >= static_cast<int>(GetCount()))
        return -1;
    return static_cast<long>(reinterpret_cast<intptr_t>(GetClientData(static_cast<unsigned>(n))));
}

// Selects the first row with this data; later duplicates are not reached. A row whose data is -1
// ends the search, since -1 also stands for "no such row", so -1 should not be used as data.
// Selecting by code sends no selection event.
int CExtComboBox::SelectItemData(long nData)
{
    for (int i = 0; i < static_cast<int>(GetCount()); ++i) {
        const long d = GetItemData(i);
        if (d == -1)
            return -1;
        if (d == nData) {
            SetSelection(i);
            return i;
        }
    }
    return -1;
}

std::string CExtComboBox::GetSelectedText() const
{
    const int n = GetSelection();
    return n == wxNOT_FOUND ? std::string() : Utf8(GetString(static_cast<unsigned>(n)));
}

void CExtComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    // The closed control is painted through this method too, and it has no item while nothing is
    // selected.
    if (item == wxNOT_FOUND)
        return;
    const bool bEnabled = IsEnabled();
    // The highlight colour is meant for the selected row of the open list; the closed control
    // keeps the normal text colour although its item is flagged as selected.
    if ((flags & wxODCB_PAINTING_SELECTED) && bEnabled && !(flags & wxODCB_PAINTING_CONTROL))
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    else
        dc.SetTextForeground(bEnabled ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)
                                      : wxColour(128, 128, 128));
    if (!bEnabled && m_bHideTextWhenDisabled)
        return;
    const int textH = dc.GetCharHeight();
    // Centres the text vertically: a row of 22 pixels with 16-pixel text starts 3 pixels down. A
    // row lower than the text starts at its top.
    const int y = rect.y + std::max(0, (rect.height - textH) / 2);
    const_cast<CExtComboBox*>(this)->DrawEntry(
        dc, rect.x + 2, y, Utf8(GetString(static_cast<unsigned>(item))), rect.height, false);
}

wxCoord CExtComboBox::OnMeasureItem(size_t /*item*/) const
{
    return GetCharHeight() + 6;
}

// ---- CSetComboBox -------------------------------------------------------------------------------

CSetComboBox::CSetComboBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : CExtComboBox(pParent, id, pos, size)
{}

// With both ids given, the columns are lined up once with other controls of the dialog; with
// either id 0 they are worked out at each painting instead. The order of the calls matters: the
// two "last column" calls act on the column appended just before them.
void CSetComboBox::InitColumns(int nCountColCtrlId, int nEndCtrlId)
{
    m_bAutoColumns = nCountColCtrlId == 0 || nEndCtrlId == 0;
    if (m_bAutoColumns)
        return;
    SetColumnPos(0);
    SetColumnPosFromControl(nCountColCtrlId);
    SetLastColumnEndPosFromControl(nEndCtrlId);
    SetLastRightAdjust(true);
}

void CSetComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (m_bAutoColumns) {
        // The count column ends at the entry's right edge, as wide as the widest count the
        // entries show, so that a long set name keeps what room there is.
        auto& cols = const_cast<ctl::CColumnLayout&>(m_cols);
        // With a row 206 wide and a widest count of 30, the count column runs from 170 to 200 and
        // the name column ends at 165. The width of "[99]" is the least the count gets.
        const int end = std::max(0, rect.width - 6);
        int countWidth = dc.GetTextExtent("[99]").GetWidth();
        for (unsigned i = 0; i < GetCount(); ++i) {
            const wxString entry = GetString(i);
            // Searched from the end, so only what follows the last bar is taken as the count.
            const int bar = entry.Find('|', true);
            if (bar != wxNOT_FOUND)
                countWidth = std::max(countWidth,
                                      dc.GetTextExtent(entry.Mid(static_cast<size_t>(bar) + 1)).GetWidth());
        }
        const int start = std::max(0, end - countWidth);
        // The layout is rebuilt for each painted row, so it follows changes of entries and width.
        // Without the reset every painting would append two more columns.
        cols.Reset();
        cols.AppendColumn(0);
        cols.AppendColumn(start);
        cols.SetColumnEnd(0, std::max(0, start - 5));
        cols.SetColumnEnd(1, end);
        cols.SetRightAdjust(1, true);
    }
    CExtComboBox::OnDrawItem(dc, rect, item, flags);
}

int CSetComboBox::AddSet(const CSet& set, long nData)
{
    return AddItem(FormatItem(set), nData);
}

void CSetComboBox::AddSets(const std::vector<const CSet*>& sets, bool bSkipEmpty, bool bSkipAllSets)
{
    for (const ctl::SSetOffer& o : ctl::SetOffers(sets, bSkipEmpty, bSkipAllSets))
        AddItem(o.sText, o.nPlace);
}

// The search begins after nStart and does not wrap: -1 covers all rows, 2 begins at row 3. An
// entry matches if it begins with the formatted set, so it may carry more text behind it.
int CSetComboBox::SelectSet(int nStart, const CSet& set)
{
    const std::string sItem = FormatItem(set);
    for (int i = std::max(0, nStart + 1); i < static_cast<int>(GetCount()); ++i) {
        if (Utf8(GetString(static_cast<unsigned>(i))).rfind(sItem, 0) == 0) {
            SetSelection(i);
            return i;
        }
    }
    return -1;
}

// Without a selection the text is empty and is returned as it is, without being taken apart.
std::string CSetComboBox::GetSelectedSetName() const
{
    const std::string s = GetSelectedText();
    return s.empty() ? s : ctl::Item2SetName(s);
}

void CSetComboBox::BindModel(CSetComboModel* pModel)
{
    // The previous model must forget this control before it is replaced, or its changes would go
    // on redrawing the list from the new model.
    if (m_pModel)
        m_pModel->SetListener({});
    m_pModel = pModel;
    if (!m_pModel)
        return;
    m_pModel->SetListener([this] { ShowModel(); });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
        e.Skip();
        // The handler stays bound after BindModel(nullptr), hence the test.
        if (m_pModel)
            m_pModel->UserSetCurSel(GetSelection());
    });
    ShowModel();
}

// Rebuilds the whole list from the model; this is also the listener's reaction to each change.
// Filling and selecting by code send no wxEVT_COMBOBOX, so the update does not come back to the
// model as a choice of the user. Freeze and Thaw hide the steps in between.
void CSetComboBox::ShowModel()
{
    if (!m_pModel)
        return;
    Freeze();
    Clear();
    for (const CSetComboModel::SEntry& e : m_pModel->GetEntries())
        AddItem(e.sText, e.nData);
    SetSelection(m_pModel->GetCurSel() < 0 ? wxNOT_FOUND : m_pModel->GetCurSel());
    Thaw();
}

// ---- CExtListBox ----------------------------------------------------------------------------------

CExtListBox::CExtListBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxVListBox(pParent, id, pos, size, style)
{
    // Uses the requested width, so the default size of -1 gives 0 here. SetColumnPos later takes
    // the end from the real client width.
    m_cols.SetAllEnds(std::max(0, size.GetWidth() - 2));
    SetItemCount(0);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        PostPerformAction(this);
    });
}

bool CExtListBox::SetColumnPos(int nPos, bool bDlgUnits)
{
    // The new column becomes the last one and ends 2 pixels before the right edge, or at its own
    // start if the control is narrower than that.
    const bool b = m_cols.AppendColumn(bDlgUnits ? ConvertDialogToPixels(wxPoint(nPos, 0)).x : nPos);
    if (b)
        m_cols.SetColumnEnd(
            m_cols.GetNumColumns() - 1,
            std::max(GetClientSize().GetWidth() - 2, m_cols.GetColumnPos(m_cols.GetNumColumns() - 1)));
    return b;
}

bool CExtListBox::SetColumnEndPos(int nCol, int nPos, bool bDlgUnits)
{
    return m_cols.SetColumnEnd(nCol, bDlgUnits ? ConvertDialogToPixels(wxPoint(nPos, 0)).x : nPos);
}

int CExtListBox::AddString(const std::string& sText, long nData)
{
    // The rows live in m_items; the base class knows only their number. Both have to change
    // together, because painting and selection go by the base's count.
    m_items.emplace_back(sText, nData);
    SetItemCount(m_items.size());
    Refresh();
    return static_cast<int>(m_items.size()) - 1;
}

void CExtListBox::DeleteAll()
{
    m_items.clear();
    SetItemCount(0);
    Refresh();
}

// A row out of range gives an empty text here, -1 in GetItemData, and is ignored by SetString.
std::string CExtListBox::GetString(int n) const
{
    return n >= 0 && n < GetCount() ? m_items[static_cast<size_t>(n)].first : std::string();
}

long CExtListBox::GetItemData(int n) const
{
    return n >= 0 && n < GetCount() ? m_items[static_cast<size_t>(n)].second : -1;
}

void CExtListBox::SetString(int n, const std::string& sText)
{
    if (n >= 0 && n < GetCount()) {
        m_items[static_cast<size_t>(n)].first = sText;
        RefreshRow(static_cast<size_t>(n));
    }
}

void CExtListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    // Guards the access below in case the base class asks for a row that is no longer in m_items.
    if (n >= m_items.size())
        return;
    const bool bEnabled = IsEnabled();
    // The colour is set anew for each row, which also undoes a colour mark left in the device
    // context by the row before.
    if (IsSelected(n) && bEnabled)
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    else
        dc.SetTextForeground(bEnabled ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)
                                      : wxColour(128, 128, 128));
    if (!bEnabled && m_bHideTextWhenDisabled)
        return;
    // The 2 pixels from the top are relied on by the line mark in DrawEntry. True turns on the
    // marks for colour and line.
    const_cast<CExtListBox*>(this)->DrawEntry(dc, rect.x + 2, rect.y + 2, m_items[n].first, rect.height,
                                              true);
}

wxCoord CExtListBox::OnMeasureItem(size_t /*n*/) const
{
    return GetCharHeight() + 6;
}

// ---- CExtEdit -------------------------------------------------------------------------------------

CExtEdit::CExtEdit(wxWindow* pParent, wxWindowID id, const wxString& sText, const wxPoint& pos,
                   const wxSize& size, long style)
    : wxTextCtrl(pParent, id, sText, pos, size, style)
{
    SetMaxLength(10);
    Bind(wxEVT_CHAR, &CExtEdit::OnChar, this);
    Bind(wxEVT_KILL_FOCUS, &CExtEdit::OnKillFocus, this);
    Bind(wxEVT_SET_FOCUS, &CExtEdit::OnSetFocus, this);
}

// A negative count is reported and the old setting stays.
void CExtEdit::SetNumDecimals(int nDec)
{
    if (VCHECK(nDec >= 0, "CExtEdit::SetNumDecimals"))
        m_nNumDecimals = nDec;
}

// Replaces the extra characters or merges new ones in without duplicates: adding ",- " to "-"
// gives "-, ".
void CExtEdit::SetLegalChars(std::string_view sChars, bool bReplace)
{
    if (bReplace) {
        m_sLegalChars = sChars;
        return;
    }
    for (char c : sChars)
        if (m_sLegalChars.find(c) == std::string::npos)
            m_sLegalChars += c;
}

// A blanked field stores the text for later instead of showing it, and GetText reads it from
// there, so callers need not know that the field is blank. ChangeValue sends no text event, unlike
// typing.
void CExtEdit::SetText(const std::string& s)
{
    if (IsBlanked())
        m_sKeptText = s;
    else
        ChangeValue(Wx(s));
}

std::string CExtEdit::GetText() const
{
    return IsBlanked() ? m_sKeptText : Utf8(GetValue());
}

// A text that is no number reads as 0.0, just like a typed 0. A check therefore has to look at the
// text itself, as CDecEdit::Validate does.
double CExtEdit::GetFloat() const
{
    double v = 0;
    return ctl::ReadDouble(GetText(), v) ? v : 0.0;
}

// Acts at once on a disabled field, storing or restoring its text. The flag changes last because
// the comparison needs its old value.
void CExtEdit::SetBlankWhenDisabled(bool b)
{
    if (!IsThisEnabled() && b != m_bBlankWhenDisabled) {
        if (!b) {
            ChangeValue(Wx(m_sKeptText));
        } else {
            m_sKeptText = Utf8(GetValue());
            ChangeValue(wxEmptyString);
        }
    }
    m_bBlankWhenDisabled = b;
}

// The text is moved only when the state really changes; a second Enable(false) would otherwise
// store the blank over the kept text. It reads the control directly rather than through GetText,
// which might return the stored text.
bool CExtEdit::Enable(bool bEnable)
{
    const bool bWas = IsThisEnabled();
    if (m_bBlankWhenDisabled && bWas != bEnable) {
        if (bEnable) {
            ChangeValue(Wx(m_sKeptText));
        } else {
            m_sKeptText = Utf8(GetValue());
            ChangeValue(wxEmptyString);
        }
    }
    return wxTextCtrl::Enable(bEnable);
}

bool CExtEdit::AcceptsChar(int ch) const
{
    return ctl::AcceptsChar(m_nDataType, ch, m_sLegalChars);
}

void CExtEdit::OnChar(wxKeyEvent& e)
{
    const int uc = static_cast<int>(e.GetUnicodeKey());
    // Keys that insert nothing (arrows, Delete, Home...) and the dialog's own keys pass; so do
    // copy and select-all, which change nothing.
    if (uc == WXK_NONE || uc == WXK_TAB || uc == WXK_RETURN || uc == WXK_ESCAPE || uc == WXK_DELETE ||
        uc == 1 || uc == 3) {
        e.Skip();
        return;
    }
    // Other control codes, such as Backspace (8) or Ctrl+V (22), are put to ctl::AcceptsChar like
    // any character.
    if (AcceptsChar(uc)) {
        e.Skip();
        return;
    }
    // Without Skip the character never reaches the text.
    wxBell();
}

// Nothing is checked here. The request, under the control's own id, waits until another control
// takes the focus, so leaving for Cancel can close the dialog without a message. A hidden field
// asks nothing.
void CExtEdit::OnKillFocus(wxFocusEvent& e)
{
    if (m_bRequestOnLeave && IsShown())
        if (IActionTarget* t = FindActionTarget(this))
            t->OnRequestAction(this, GetId());
    e.Skip();
}

// Places the caret now and again at the next focus event, because gaining the focus may change the
// selection.
void CExtEdit::SetCaretAfterFocus(long nPos)
{
    SetSelection(nPos, nPos);
    ShowPosition(nPos);
    m_nCaretAfterFocus = nPos;
}

void CExtEdit::OnSetFocus(wxFocusEvent& e)
{
    e.Skip();
    if (m_nCaretAfterFocus >= 0) {
        // The position is used once; -1 then marks it as spent. Setting it is posted so that it
        // comes after the toolkit's own handling of the focus.
        const long nPos = m_nCaretAfterFocus;
        m_nCaretAfterFocus = -1;
        wxWeakRef<wxWindow> self(this);
        CallAfter([self, nPos] {
            if (auto* me = dynamic_cast<CExtEdit*>(self.get()))
                me->SetSelection(nPos, nPos);
        });
    }
    // A field that gets the focus back checks nothing of its own.
    PostPerformAction(this);
}

// Guards the virtual Validate. The flag is static and so shared by all edits: while one field's
// message is open, the check of any other returns -1. An exception counts as a refusal.
int CExtEdit::CheckField(wxWindow* pParent)
{
    static bool s_bChecking = false;
    if (s_bChecking)
        return -1;
    s_bChecking = true;
    int n = 0;
    try {
        n = Validate(pParent);
    } catch (...) {
        n = 0;
    }
    s_bChecking = false;
    return n;
}

// Returns 1 if the number may stand and 0 if it was refused. A missing parent, a reversed range or
// a check already running also gives 1, so none of these holds the user in the field.
int CExtEdit::ValidateNum(wxWindow* pParent, int32_t nMin, int32_t nMax)
{
    static bool s_bBusy = false;
    if (!VCHECK(pParent != nullptr, "CExtEdit::ValidateNum - null parent ptr") ||
        !VCHECK(nMax >= nMin, "CExtEdit::ValidateNum - max < min"))
        return 1;
    if (s_bBusy)
        return 1;
    s_bBusy = true;
    int nResult = 0;
    try {
        // A blank text, or one that is no whole number (a number typed with a decimal sign, a
        // letter), is refused as such: read as far as it goes, or as 0, it would be another
        // number (2,5 as 2).
        const std::string sText = GetText();
        int32_t v = GetLong();
        if (!ctl::IsLongText(sText)) {
            Info(WholeNumberRefusal(sText));
        } else if (v >= nMin && v <= nMax) {
            nResult = 1;
        } else {
            // With limits 1 and 10, a typed 15 opens the dialog with 10 proposed. The result stays
            // 0 even after the value was corrected, so the focus returns to the field and a
            // pending OK stops; the new number passes the next check.
            CErrorDlg dlg(pParent, nMin, nMax, &v);
            if (dlg.ShowModal() == wxID_OK)
                SetLong(v);
        }
    } catch (...) {
        nResult = 0;
    }
    s_bBusy = false;
    return nResult;
}

// Returns 1 if each member lies in the legal set, 0 if the text was refused or corrected, and -1
// if a set check is already running.
int CExtEdit::ValidateSet(wxWindow* pParent, const std::string& sLegalSet)
{
    static bool s_bBusy = false;
    if (s_bBusy)
        return -1;
    if (!VCHECK(pParent != nullptr, "CExtEdit::ValidateSet() 1"))
        return 0;
    s_bBusy = true;
    int nResult = 0;
    try {
        // A legal set that cannot be read counts as empty.
        const CSet legal(CSet::IsValid(sLegalSet) ? sLegalSet : std::string());
        const std::string sText = GetText();
        const ctl::SSetCheck c = ctl::CheckSetText(sText, legal);
        if (!c.bSyntaxOk) {
            Info(Format1("Syntax error:\n%s", sText));
            // Puts the caret where the syntax breaks, at most at the end of the text. It is
            // remembered because the perform step sets the focus only after this method has
            // returned 0.
            SetCaretAfterFocus(std::min<long>(c.nErrPos, GetLastPosition()));
        } else if (c.bInside) {
            SetText(sText);
            nResult = 1;
        } else {
            // The dialog works on these local copies, so the field keeps its text unless the user
            // confirms.
            std::string sOld = sText;
            std::string sNew = c.sProposal;
            CErrorDlg dlg(pParent, &sOld, &sNew, &legal, false);
            if (dlg.ShowModal() == wxID_OK)
                SetText(sNew);
        }
    } catch (...) {
        nResult = 0;
    }
    s_bBusy = false;
    return nResult;
}

// ---- CNumEdit ------------------------------------------------------------------------------------

CNumEdit::CNumEdit(wxWindow* pParent, wxWindowID id, int32_t nMin, int32_t nMax, bool bUpDown, int32_t nStart,
                   const wxPoint& pos, const wxSize& size)
    : CExtEdit(pParent, id, wxEmptyString, pos, size)
{
    SetDataType(EXT_EDIT_NUM);
    if (bUpDown) {
        // The spin button is a child of the same parent, not of the edit, so the edit has to pass
        // Enable and Show on to it. Its range wraps round at both ends.
        m_pUpDown =
            new wxSpinButton(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_WRAP);
        m_pUpDown->SetRange(nMin, nMax);
        m_pUpDown->SetValue(nStart);
        m_pUpDown->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
            SetLong(e.GetPosition());
            // The change is checked when the focus next moves.
            if (IActionTarget* t = FindActionTarget(this))
                t->OnRequestAction(this, GetId());
        });
    }
    // Comes after the button is made, so that it updates the button's range as well.
    SetMinMax(nMin, nMax);
    SetMaxLength(10);
}

void CNumEdit::SetMinMax(int32_t nMin, int32_t nMax)
{
    // A reversed range is reported and the old limits stay.
    if (!VCHECK(nMax >= nMin, "CNumEdit::SetMinMax"))
        return;
    m_nMin = nMin;
    m_nMax = nMax;
    // A range that reaches below zero needs the minus sign among the characters that can be typed.
    if (nMin < 0)
        SetLegalChars("-", true);
    if (m_pUpDown)
        m_pUpDown->SetRange(nMin, nMax);
}

bool CNumEdit::Enable(bool bEnable)
{
    if (m_pUpDown)
        m_pUpDown->Enable(bEnable);
    return CExtEdit::Enable(bEnable);
}

bool CNumEdit::Show(bool bShow)
{
    if (m_pUpDown)
        m_pUpDown->Show(bShow);
    return CExtEdit::Show(bShow);
}

// ---- CDecEdit ------------------------------------------------------------------------------------

CDecEdit::CDecEdit(wxWindow* pParent, wxWindowID id, int nDec, float fMin, float fMax, bool bUpDown,
                   float fStart, int nShift, const wxPoint& pos, const wxSize& size)
    : CExtEdit(pParent, id, wxEmptyString, pos, size)
{
    SetDataType(EXT_EDIT_NUM);
    // The button does not exist yet, so SetMinMax leaves it out and its range is set below.
    SetMinMax(nDec, fMin, fMax, nShift);
    if (bUpDown) {
        m_pUpDown = new wxSpinButton(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        // The button counts in whole steps, so values are scaled by ten to the power of decimals
        // minus shift. With 2 decimals and shift 1 the factor is 10: limits 0.5 and 2.5 become 5
        // and 25, and a click changes the value by 0.1.
        const double scale = std::pow(10.0, nDec - nShift);
        m_pUpDown->SetRange(static_cast<int>(fMin * scale + 0.5), static_cast<int>(fMax * scale + 0.5));
        m_pUpDown->SetValue(static_cast<int>(fStart * scale + 0.5));
        m_pUpDown->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
            // The factor is worked out from the members at each click, so it follows a later
            // SetMinMax. Position 16 at factor 10 becomes 1.6, written with the field's decimals.
            const double s = std::pow(10.0, m_nNumDecimals - m_nUpDownShift);
            SetText(ctl::FloatText(e.GetPosition() / s, m_nNumDecimals));
            if (IActionTarget* t = FindActionTarget(this))
                t->OnRequestAction(this, GetId());
        });
    }
}

void CDecEdit::SetMinMax(int nDec, float fMin, float fMax, int nShift)
{
    // All conditions are tested before anything is stored, so a failed one leaves the former
    // limits, decimals and button range untouched.
    if (!VCHECK(nDec >= 0, "CDecEdit::SetMinMax 1") || !VCHECK(fMax >= fMin, "CDecEdit::SetMinMax 2") ||
        !VCHECK(std::fabs(fMin) <= DES_FLT_MAX, "CDecEdit::SetMinMax 3") ||
        !VCHECK(std::fabs(fMax) <= DES_FLT_MAX, "CDecEdit::SetMinMax 4"))
        return;
    m_nNumDecimals = nDec;
    m_fMin = fMin;
    m_fMax = fMax;
    m_nUpDownShift = nShift;
    // The decimal point can be typed only if the field has decimals; exponents and signs always
    // can. The length grows with the decimals: 2 allow 13 characters.
    SetLegalChars(nDec < 1 ? "eE+-" : ".eE+-", true);
    SetMaxLength(static_cast<unsigned long>(nDec + 11));
    if (m_pUpDown) {
        const double scale = std::pow(10.0, nDec - nShift);
        m_pUpDown->SetRange(static_cast<int>(fMin * scale + 0.5), static_cast<int>(fMax * scale + 0.5));
    }
}

// Returns 1 only for a number within the limits, or if the check could not start. As in
// CExtEdit::ValidateNum, a value corrected in the dialog still gives 0 and passes at the next
// check.
int CDecEdit::Validate(wxWindow* pParent)
{
    static bool s_bBusy = false;
    if (s_bBusy)
        return 1;
    if (!VCHECK(pParent != nullptr, "CDecEdit::Validate 1"))
        return 1;
    s_bBusy = true;
    int nResult = 0;
    try {
        const ctl::SDecCheck c = ctl::CheckDecText(GetText(), m_fMin, m_fMax, m_nNumDecimals);
        switch (c.kind) {
        case ctl::SDecCheck::NoNumber:
            Info(ctl::kNoNumber);
            break;
        case ctl::SDecCheck::Illegal:
            Info(WithDecimalCommaNote(ctl::kIllegalNumber, GetText()));
            break;
        case ctl::SDecCheck::Ok:
            // An accepted number is rewritten in the field's own format.
            SetText(c.sShown);
            nResult = 1;
            break;
        case ctl::SDecCheck::Outside:
            // Without decimals the whole-number form of the dialog is used. The value is clamped
            // first, because converting a float beyond the 32-bit range to an integer is
            // undefined.
            if (m_nNumDecimals < 1) {
                int32_t v = static_cast<int32_t>(std::clamp<double>(c.value, -2147483646.0, 2147483646.0));
                CErrorDlg dlg(pParent, static_cast<int32_t>(m_fMin), static_cast<int32_t>(m_fMax), &v);
                if (dlg.ShowModal() == wxID_OK)
                    SetLong(v);
            } else {
                float v = c.value;
                CErrorDlg dlg(pParent, m_fMin, m_fMax, &v, m_nNumDecimals);
                if (dlg.ShowModal() == wxID_OK)
                    SetFloat(v);
            }
            break;
        }
    } catch (...) {
        nResult = 0;
    }
    s_bBusy = false;
    return nResult;
}

bool CDecEdit::Enable(bool bEnable)
{
    if (m_pUpDown)
        m_pUpDown->Enable(bEnable);
    return CExtEdit::Enable(bEnable);
}

// ---- CSetEdit ------------------------------------------------------------------------------------

CSetEdit::CSetEdit(wxWindow* pParent, wxWindowID id, const CSet* pTotSet, const CSet* pLegalSet,
                   bool bIndexed, const wxPoint& pos, const wxSize& size)
    : CExtEdit(pParent, id, wxEmptyString, pos, size), m_bIndexed(bIndexed)
{
    SetDataType(EXT_EDIT_NUM);
    SetLegalChars(",- ", false);
    SetMaxLength(5000);
    if (pTotSet && pLegalSet)
        SetPointerToSet(pTotSet, pLegalSet);
}

// Both sets are kept by pointer and not copied, so they must live as long as the field uses them.
void CSetEdit::SetPointerToSet(const CSet* pTotSet, const CSet* pLegalSet)
{
    if (!VCHECK(pTotSet != nullptr, "CSetEdit::SetPointerToSet 1") ||
        !VCHECK(pLegalSet != nullptr, "CSetEdit::SetPointerToSet 2"))
        return;
    m_pTotSet = pTotSet;
    m_pLegalSet = pLegalSet;
    UpdateIndexedSet();
}

// The index set is a snapshot. If the sets behind the pointers change, it stays old until this
// runs again.
void CSetEdit::UpdateIndexedSet()
{
    if (m_pTotSet && m_pLegalSet && m_bIndexed)
        m_pLegalSetIdx = std::make_unique<CSet>(m_pTotSet->MembersToIndices(*m_pLegalSet));
}

// Switches how the text is read, but does not convert a text already in the field. Set the mode
// before SetInterval.
void CSetEdit::SetIndexed(bool b)
{
    m_bIndexed = b;
    UpdateIndexedSet();
}

// Callers always speak in members; in indexed mode the field shows positions in the total set
// instead, and GetInterval translates them back.
void CSetEdit::SetInterval(const std::string& sMembers)
{
    if (!VCHECK(m_pTotSet != nullptr, "CSetEdit::SetInterval 1") ||
        !VCHECK(m_pLegalSet != nullptr, "CSetEdit::SetInterval 2"))
        return;
    std::string s = sMembers;
    if (m_bIndexed)
        CExtSet::ConvertToIndexInterval(m_pTotSet, m_pLegalSet, s);
    SetText(s);
}

std::string CSetEdit::GetInterval() const
{
    if (!VCHECK(m_pTotSet != nullptr, "CSetEdit::GetInterval 1") ||
        !VCHECK(m_pLegalSet != nullptr, "CSetEdit::GetInterval 2"))
        return {};
    std::string s = GetText();
    // A text with a syntax error cannot be translated and is returned as typed.
    if (m_bIndexed && CSet::IsValid(s))
        CExtSet::ConvertFromIndexInterval(m_pTotSet, m_pLegalSet, s);
    return s;
}

void CSetEdit::SelectAll()
{
    if (!VCHECK(m_pTotSet != nullptr, "CSetEdit::SelectAll 1") ||
        !VCHECK(m_pLegalSet != nullptr, "CSetEdit::SelectAll 2"))
        return;
    // Goes through SetInterval so that the indexed mode gets its positions.
    SetInterval(m_pLegalSet->GetIntervalString());
}

// The legal set has to be in the same terms as the text: positions if indexed, members otherwise.
// A field without a legal set accepts everything.
int CSetEdit::Validate(wxWindow* pParent)
{
    if (!m_pLegalSet)
        return 1;
    const CSet& legal = (m_bIndexed && m_pLegalSetIdx) ? *m_pLegalSetIdx : *m_pLegalSet;
    return ValidateSet(pParent, legal.GetIntervalString());
}

// ---- CErrorDlg -----------------------------------------------------------------------------------

CErrorDlg::CErrorDlg(wxWindow* pParent, std::string* pOldSet, std::string* pNewSet, const CSet* pLegalSet,
                     bool bRemoveAtLeastOne)
    : m_nForm(3), m_pOldSet(pOldSet), m_pNewSet(pNewSet), m_pLegalSet(pLegalSet),
      m_bRemoveAtLeastOne(bRemoveAtLeastOne)
{
    // A failed check here does not stop the construction; Fill and TransferDataFromWindow test the
    // pointers themselves. Form 3 is the set form; the two number forms are told apart by whether
    // m_pfValue is set.
    VCHECK(pParent != nullptr, "CErrorDlg::CErrorDlg 1");
    VCHECK(pOldSet && pNewSet && pLegalSet, "CErrorDlg::CErrorDlg 2");
    Build(pParent);
}

CErrorDlg::CErrorDlg(wxWindow* pParent, int32_t nMin, int32_t nMax, int32_t* pValue)
    : m_nMin(nMin), m_nMax(nMax), m_pnValue(pValue)
{
    VCHECK(pParent != nullptr, "CErrorDlg::CErrorDlg 1");
    VCHECK(nMin <= nMax, "CErrorDlg::CErrorDlg 3");
    VCHECK(pValue != nullptr, "CErrorDlg::CErrorDlg 4");
    Build(pParent);
}

CErrorDlg::CErrorDlg(wxWindow* pParent, float fMin, float fMax, float* pValue, int nDec)
    : m_fMin(fMin), m_fMax(fMax), m_pfValue(pValue), m_nDec(std::max(0, nDec))
{
    VCHECK(pParent != nullptr, "CErrorDlg::CErrorDlg 1");
    VCHECK(fMin <= fMax, "CErrorDlg::CErrorDlg 3");
    VCHECK(pValue != nullptr, "CErrorDlg::CErrorDlg 4");
    Build(pParent);
}

void CErrorDlg::Build(wxWindow* pParent)
{
    // The base object was built without a window, so it is created here; a missing parent is
    // replaced by the window the user is working in.
    Create(pParent ? pParent : ActiveParent(), wxID_ANY, "Error");
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 2, 6, 8);
    grid->AddGrowableCol(1);
    m_pOldLabel = new wxStaticText(this, 1002, "The Input Value Is not Accepted:");
    m_pOld = new CExtEdit(this, 1003);
    // The dialog judges its value itself on OK, so its edits file no check when they lose the
    // focus.
    m_pOld->SetRequestOnLeave(false);
    m_pNewLabel = new wxStaticText(this, 1005, "Change &Value to:");
    m_pNew = new CExtEdit(this, 1004);
    m_pNew->SetRequestOnLeave(false);
    const wxSize editSize(FromDIP(200), -1);
    m_pOld->SetMinSize(editSize);
    m_pNew->SetMinSize(editSize);
    grid->Add(m_pOldLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pOld, 1, wxEXPAND);
    grid->Add(m_pNewLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pNew, 1, wxEXPAND);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    // Needs the edits and the members set by the constructors, so it comes last.
    Fill();
}

void CErrorDlg::Fill()
{
    if (m_nForm == 3) {
        m_pOld->SetDataType(EXT_EDIT_TEXT);
        m_pOld->SetMaxLength(5000);
        m_pOld->SetText(m_pOldSet ? *m_pOldSet : std::string());
        m_pNew->SetDataType(EXT_EDIT_NUM);
        m_pNew->SetLegalChars(",- ", false);
        m_pNew->SetMaxLength(5000);
        m_pNew->SetText(m_pNewSet ? *m_pNewSet : std::string());
    } else {
        m_pOld->SetDataType(EXT_EDIT_NUM);
        m_pNew->SetDataType(EXT_EDIT_NUM);
        m_pOld->SetNumDecimals(m_nDec);
        m_pNew->SetNumDecimals(m_nDec);
        if (!m_pfValue) {
            const int32_t v = m_pnValue ? *m_pnValue : 0;
            m_pOld->SetLong(v);
            // Proposes the limit that was crossed: with 1 to 10, a 0 gives 1 and a 15 gives 10.
            // The decimal form below follows the same rule.
            m_pNew->SetLong(v < m_nMin ? m_nMin : m_nMax);
            m_pNew->SetLegalChars(m_nMin < 0 ? "-" : "", true);
            m_pNew->SetMaxLength(10);
        } else {
            const float v = *m_pfValue;
            m_pOld->SetMaxLength(static_cast<unsigned long>(m_nDec + 11));
            m_pOld->SetFloat(v);
            m_pNew->SetFloat(m_fMin <= v ? m_fMax : m_fMin);
            m_pNew->SetMaxLength(static_cast<unsigned long>(m_nDec + 11));
            m_pNew->SetLegalChars(".eE+-", false);
        }
    }
    // The refused value is there to be compared with, not to be edited.
    m_pOld->Enable(false);
}

int CErrorDlg::ShowModal()
{
    // Title and labels may be set between construction and this call, so they are applied here,
    // and only then is the dialog fitted and centred around them.
    if (!m_sTitle.empty())
        SetTitle(Wx(m_sTitle));
    if (!m_sOldLabel.empty())
        m_pOldLabel->SetLabel(Wx(m_sOldLabel));
    if (!m_sNewLabel.empty())
        m_pNewLabel->SetLabel(Wx(m_sNewLabel));
    Fit();
    CentreOnParent();
    m_pNew->SetFocus();
    // With the whole proposal selected, typing replaces it at once.
    m_pNew->SelectAll();
    return wxDialog::ShowModal();
}

// Runs when OK is pressed; returning false keeps the dialog open with the focus back in the edit.
// The caller's value is written only on acceptance, so after a refusal or Cancel it is unchanged.
bool CErrorDlg::TransferDataFromWindow()
{
    try {
        const std::string sText = m_pNew->GetText();
        if (m_nForm == 3) {
            int32_t nPos = 0;
            if (!CSet::IsValid(sText, &nPos)) {
                Info(Format1("Syntax error:\n%s", sText));
                m_pNew->SetFocus();
                m_pNew->SetCaretAfterFocus(nPos);
                return false;
            }
            CSet entered(sText);
            CSet outside;
            // With 1-5 legal and 3-7 typed, 6 and 7 land in `outside`; after OK they are taken
            // away and 3-5 is left.
            if (m_pLegalSet && !ContainsSet(*m_pLegalSet, entered, outside)) {
                const int a = plat::Hooks().MessageBox("One or more of the members are not found in the "
                                                       "set.\nOk to remove this/these member(s) from "
                                                       "the selection ?",
                                                       plat::MB_OKCANCEL | plat::MB_ICONWARNING, 0);
                if (a != plat::IDOK) {
                    m_pNew->SetFocus();
                    return false;
                }
                SubtractSet(entered, outside);
            }
            const std::string sAccepted = entered.GetIntervalString();
            // By now the entry holds only legal members, so an equal size means that none was left
            // out: with 1-5 legal, 1-5 is refused and 1-4 accepted.
            if (m_bRemoveAtLeastOne && m_pLegalSet && entered.GetSize() >= m_pLegalSet->GetSize()) {
                Info(Format1("At least one of the members must be removed from the set.\n%s", sAccepted));
                m_pNew->SetFocus();
                return false;
            }
            m_pNew->SetText(sAccepted);
            if (m_pNewSet)
                *m_pNewSet = sAccepted;
            return true;
        }
        if (!m_pfValue) {
            const int32_t v = m_pNew->GetLong();
            // The text is judged before the number read from it, since a text that is no whole
            // number still yields some value. Both limits are themselves allowed.
            if (!ctl::IsLongText(sText)) {
                Info(WholeNumberRefusal(sText));
            } else if (v < m_nMin) {
                Info("Not a valid number.\nThe minimum value is " + ctl::LongText(m_nMin) + ".");
            } else if (v > m_nMax) {
                Info("Not a valid number.\nThe maximum value is " + ctl::LongText(m_nMax) + ".");
            } else {
                if (m_pnValue)
                    *m_pnValue = v;
                return true;
            }
            m_pNew->SetFocus();
            return false;
        }
        const ctl::SDecCheck c = ctl::CheckDecText(sText, m_fMin, m_fMax, m_nDec, 3.4028234663852886e38);
        switch (c.kind) {
        case ctl::SDecCheck::NoNumber:
            Info(ctl::kNoNumber);
            break;
        case ctl::SDecCheck::Illegal:
            Info(WithDecimalCommaNote(ctl::kIllegalNumber, sText));
            break;
        case ctl::SDecCheck::Outside:
            // The value is known to lie outside the limits, so if it is not below the lower one it
            // is above the upper one.
            if (c.value < m_fMin)
                Info("Not a valid number.\nThe minimum value is " + ctl::FloatText(m_fMin, m_nDec));
            else
                Info("Not a valid number.\nThe maximum value is " + ctl::FloatText(m_fMax, m_nDec));
            break;
        case ctl::SDecCheck::Ok:
            *m_pfValue = c.value;
            return true;
        }
    } catch (...) {
        Info(Format1("Invalide value entered: %s.", m_pNew->GetText()));
    }
    // Reached by each refusal of the decimal form and after an exception.
    m_pNew->SetFocus();
    return false;
}
