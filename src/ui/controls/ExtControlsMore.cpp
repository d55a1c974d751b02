/*
 * Implements a self-painted bitmap button and several specialised combo boxes and edits for the
 * dialogs. The button turns mouse, focus and key input into wxEVT_BUTTON and joins the dialog's
 * field checks by posting a perform request when it gets the focus. A combo box and a number edit
 * can be paired by control id: a choice in the list writes the edit's text, and a text change
 * moves the list's selection, so both must sit under the same parent before either changes. The
 * remaining controls are a list of import formats that yields a command, an edit for capital
 * letters, and an edit that its owner switches between a number and a set.
 */
#include "ui/controls/ExtControlsMore.h"

#include "base/Assert.h"
#include "platform/UserHooks.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/utils.h>

// ---- CExtBitmapButton ----------------------------------------------------------------------------

CExtBitmapButton::CExtBitmapButton(wxWindow* pParent, wxWindowID id, const wxBitmap& bitmap,
                                   const wxBitmap& mask, const wxBitmap& disabledBitmap,
                                   const wxBitmap& disabledMask, const wxPoint& pos, const wxSize& size)
    : wxControl(pParent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS)
{
    // OnPaint fills the whole client area itself; this style keeps the system from erasing the
    // background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The bitmaps must be in place before SetInitialSize, because a default size is taken from the
    // best size, which depends on m_bitmap.
    SetBitmaps(bitmap, mask, disabledBitmap, disabledMask);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &CExtBitmapButton::OnPaint, this);
    // The mouse is captured so that the release reaches this button even when the pointer has left
    // it; otherwise m_bMouseDown could stay set.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        if (!IsEnabled())
            return;
        m_bMouseDown = true;
        SetFocus();
        CaptureMouse();
        Refresh();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        if (!m_bMouseDown)
            return;
        // The press is cleared before Click, so a handler of the button event already finds the
        // button released. A release outside the client area cancels the press without an event.
        m_bMouseDown = false;
        if (HasCapture())
            ReleaseMouse();
        Refresh();
        if (GetClientRect().Contains(e.GetPosition()))
            Click();
    });
    // wxWidgets requires a window that captures the mouse to handle losing the capture. The press
    // is dropped and no click is sent.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_bMouseDown = false;
        Refresh();
    });
    // Return arrives here because of wxWANTS_CHARS; without that style the dialog could use it for
    // its own navigation or default button.
    Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_SPACE || e.GetKeyCode() == WXK_RETURN)
            Click();
        else
            e.Skip();
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        Refresh();
        PostPerformAction(this);
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        Refresh();
    });
}

// White pixels of the mask become transparent. A mask that is missing or differs in size is
// ignored and the bitmap is returned unmasked; an invalid bitmap gives wxNullBitmap. The bitmap
// takes ownership of the new wxMask.
wxBitmap CExtBitmapButton::Masked(const wxBitmap& bitmap, const wxBitmap& mask)
{
    if (!bitmap.IsOk())
        return wxNullBitmap;
    wxBitmap b = bitmap;
    if (mask.IsOk() && mask.GetSize() == bitmap.GetSize())
        b.SetMask(new wxMask(mask, *wxWHITE));
    return b;
}

void CExtBitmapButton::SetBitmaps(const wxBitmap& bitmap, const wxBitmap& mask,
                                  const wxBitmap& disabledBitmap, const wxBitmap& disabledMask)
{
    VCHECK(bitmap.IsOk() && mask.IsOk(), "CExtBitmapButton::SetBitmaps-1");
    m_bitmap = Masked(bitmap, mask);
    // The disabled image counts only when both its bitmap and its mask are valid; otherwise
    // m_disabled is null and GetLook reports that there is none.
    m_disabled =
        disabledBitmap.IsOk() && disabledMask.IsOk() ? Masked(disabledBitmap, disabledMask) : wxNullBitmap;
    m_bPushed = false;
    InvalidateBestSize();
    Refresh();
}

// Update repaints at once instead of waiting for the event loop, so the new state is visible even
// if the caller goes on working.
void CExtBitmapButton::SetPushed(bool bPushed)
{
    m_bPushed = bPushed;
    if (IsShownOnScreen()) {
        Refresh();
        Update();
    }
}

// Painting and the choice of bitmap both go through this one decision, so they agree on the state.
ctl::SBitmapButtonLook CExtBitmapButton::GetLook() const
{
    return ctl::BitmapButtonLook(m_bLatched, m_bPushed, m_bMouseDown, HasFocus(), IsEnabled(),
                                 m_disabled.IsOk());
}

const wxBitmap& CExtBitmapButton::GetShownBitmap() const
{
    return GetLook().bDisabledImage ? m_disabled : m_bitmap;
}

// Leaves 5 pixels on every side: a 24x24 bitmap asks for 34x34, and without a bitmap the result is
// 26x26.
wxSize CExtBitmapButton::DoGetBestClientSize() const
{
    const wxSize s = m_bitmap.IsOk() ? m_bitmap.GetSize() : wxSize(16, 16);
    return s + wxSize(10, 10);
}

void CExtBitmapButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const ctl::SBitmapButtonLook look = GetLook();
    const wxRect r = GetClientRect();
    // The parent's colour goes down first, since a native button need not cover its corners.
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    int flags = 0;
    if (look.bPushed)
        flags |= wxCONTROL_PRESSED;
    if (look.bFocused)
        flags |= wxCONTROL_FOCUSED;
    if (!IsEnabled())
        flags |= wxCONTROL_DISABLED;
    wxRendererNative::Get().DrawPushButton(this, dc, r, flags);
    if (look.bFocused)
        wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(r).Deflate(3));
    const wxBitmap& b = GetShownBitmap();
    if (b.IsOk()) {
        // Centres the bitmap: in a client width of 34, one 24 wide starts at x = 5, or at 6 while
        // pushed.
        wxPoint at(r.x + (r.width - b.GetWidth()) / 2, r.y + (r.height - b.GetHeight()) / 2);
        if (look.bPushed)
            at += wxPoint(1, 1);
        dc.DrawBitmap(b, at, true);
    }
}

void CExtBitmapButton::Click()
{
    if (!IsEnabled())
        return;
    wxCommandEvent e(wxEVT_BUTTON, GetId());
    e.SetEventObject(this);
    ProcessWindowEvent(e);
}

// ---- CExtComboBoxWBuddy --------------------------------------------------------------------------

CExtComboBoxWBuddy::CExtComboBoxWBuddy(wxWindow* pParent, wxWindowID id, int nBuddyId, int nBase,
                                       const wxPoint& pos, const wxSize& size)
    : CExtComboBox(pParent, id, pos, size), m_nBuddyId(nBuddyId), m_nBase(nBase)
{
    Bind(wxEVT_COMBOBOX, &CExtComboBoxWBuddy::OnSelChange, this);
}

// Runs for the user's choice only, since SetSelection sends no wxEVT_COMBOBOX; that keeps the pair
// from calling each other endlessly. SetText is not virtual, so this call runs CExtEdit's version
// even when the buddy is a CNumEditWBuddy.
void CExtComboBoxWBuddy::OnSelChange(wxCommandEvent& e)
{
    e.Skip();
    wxWindow* pParent = GetParent();
    if (!VCHECK(pParent != nullptr, "CExtComboBoxWBuddy::OnSelChange - bad ptr to parent"))
        return;
    auto* pEdit = dynamic_cast<CExtEdit*>(pParent->FindWindow(m_nBuddyId));
    if (!VCHECK(pEdit != nullptr, "CExtComboBoxWBuddy::OnSelChange - bad ptr to edit control"))
        return;
    pEdit->SetText(ctl::BuddyTextForSelection(GetSelection(), m_nBase));
}

// ---- CNumEditWBuddy ------------------------------------------------------------------------------

CNumEditWBuddy::CNumEditWBuddy(wxWindow* pParent, wxWindowID id, int nBuddyId, int nBase, int32_t nMin,
                               int32_t nMax, bool bUpDown, int32_t nStart, const wxPoint& pos,
                               const wxSize& size)
    : CNumEdit(pParent, id, nMin, nMax, bUpDown, nStart, pos, size), m_nBuddyId(nBuddyId), m_nBase(nBase)
{
    // Bound after the base constructor has finished, so a start text set there does not look for a
    // combo box that may not exist yet.
    Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        e.Skip();
        SelectBuddy();
    });
    if (wxSpinButton* ud = GetUpDownCtrl())
        ud->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
            // The edit's own handler writes the number; the buddy follows it afterwards.
            e.Skip();
            // Handlers bound later run first, so GetText would still give the old number here.
            CallAfter([this] { SelectBuddy(); });
        });
}

// Hides the base method rather than overriding it: SetLong and calls through a CExtEdit pointer
// bypass it and reach the combo box only through wxEVT_TEXT. A second SelectBuddy after that event
// changes nothing.
void CNumEditWBuddy::SetText(const std::string& s)
{
    CExtEdit::SetText(s);
    SelectBuddy();
}

void CNumEditWBuddy::SelectBuddy()
{
    wxWindow* pParent = GetParent();
    if (!VCHECK(pParent != nullptr, "CNumEditWBuddy::WMSetText - bad ptr to parent"))
        return;
    auto* pCombo = dynamic_cast<CExtComboBox*>(pParent->FindWindow(m_nBuddyId));
    if (!VCHECK(pCombo != nullptr, "CNumEditWBuddy::WMSetText - bad ptr to combo box"))
        return;
    // A negative result means the text has no matching entry; the combo box then keeps its
    // selection.
    const int nSel = ctl::BuddySelectionForText(GetText(), m_nBase, static_cast<int>(pCombo->GetCount()));
    if (!VCHECK(nSel >= 0, "CNumEditWBuddy::WMSetText - combo box error"))
        return;
    if (pCombo->GetSelection() != nSel)
        pCombo->SetSelection(nSel);
}

// ---- CImpExpComboBox -----------------------------------------------------------------------------

CImpExpComboBox::CImpExpComboBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : CExtComboBox(pParent, id, pos, size)
{}

// Refills the list from scratch, with the command as item data for GetSelectedCommand. A mode
// other than 1 leaves it empty. The selection set at the end is the second entry, as indexes start
// at 0.
void CImpExpComboBox::Initialize(int nMode)
{
    Clear();
    SetColumnPos(0);
    if (!VCHECK(nMode == 1, "CImpExpComboBox::Initialize-1"))
        return;
    for (const ctl::SImportFormat& f : ctl::ImportFormats())
        AddItem(f.sText, f.nCommand);
    SetSelection(1);
}

long CImpExpComboBox::GetSelectedCommand() const
{
    const int n = GetSelection();
    return n == wxNOT_FOUND ? -1 : GetItemData(n);
}

// ---- CLetterEdit ---------------------------------------------------------------------------------

namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

} // namespace

CLetterEdit::CLetterEdit(wxWindow* pParent, wxWindowID id, int nMaxLength, bool bUpDown,
                         const char* szInitial, const wxPoint& pos, const wxSize& size)
    : CExtEdit(pParent, id, wxEmptyString, pos, size)
{
    VCHECK(nMaxLength > 0, "CLetterEdit::Initialize 3");
    SetLegalChars(kLetters, true);
    // A length below 1 is raised to 1. This also sets m_nMaxLength, which Step and OnLetterChar
    // rely on.
    SetMaxLength(static_cast<unsigned long>(std::max(nMaxLength, 1)));
    SetText(szInitial != nullptr ? szInitial : "A");
    // Bound after the base's filter, so it runs first and decides alone.
    Bind(wxEVT_CHAR, &CLetterEdit::OnLetterChar, this);
    if (bUpDown) {
        m_pUpDown = new wxSpinButton(pParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        // The arrows only supply a direction: the value rests at 15000, so 15001 steps the letters
        // by +1 and 14999 by -1. Putting it back after each step keeps it from running into an end
        // of the range.
        m_pUpDown->SetRange(0, 32767);
        m_pUpDown->SetValue(15000);
        m_pUpDown->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
            Step(e.GetPosition() - 15000);
            m_pUpDown->SetValue(15000);
            // The arrows change the text without the user leaving the edit, so the check is
            // requested here as well.
            if (IActionTarget* t = FindActionTarget(this))
                t->OnRequestAction(this, GetId());
        });
    }
}

// Only the kept copy is capped: with 5000, Step and the capital conversion work with 1000 while
// the control itself gets 5000.
void CLetterEdit::SetMaxLength(unsigned long nLength)
{
    m_nMaxLength = static_cast<int>(std::min<unsigned long>(nLength, 1000));
    CExtEdit::SetMaxLength(nLength);
}

void CLetterEdit::Step(int n)
{
    if (n != 0)
        SetText(ctl::StepLetters(GetText(), n, m_nMaxLength));
}

void CLetterEdit::OnLetterChar(wxKeyEvent& e)
{
    const int uc = static_cast<int>(e.GetUnicodeKey());
    // Keys without a character, such as the arrows, and these control codes go on to the base's
    // handler unfiltered.
    if (uc == WXK_NONE || uc == WXK_TAB || uc == WXK_RETURN || uc == WXK_ESCAPE || uc == WXK_DELETE ||
        uc == 1 || uc == 3) {
        e.Skip();
        return;
    }
    if (!ctl::LetterEditAccepts(uc, GetLegalChars())) {
        wxBell();
        return;
    }
    if (uc >= 'a' && uc <= 'z') {
        // Letters are capitals.
        if (static_cast<int>(GetValue().length()) < m_nMaxLength || HasSelection())
            WriteText(wxString(static_cast<wchar_t>(uc - 'a' + 'A')));
        return;
    }
    e.Skip();
}

// Covers text that did not come through the typing filter, such as pasted text. The message names
// the first illegal character only.
int CLetterEdit::Validate(wxWindow* /*pParent*/)
{
    const std::string s = GetText();
    const size_t n = ctl::FirstIllegalChar(s, GetLegalChars());
    if (n == std::string::npos)
        return 1;
    wxBell();
    plat::Hooks().MessageBox(ctl::LetterRefusal(s.substr(n, 1)), plat::MB_OK | plat::MB_ICONINFORMATION, 0);
    return 0;
}

bool CLetterEdit::Enable(bool bEnable)
{
    if (m_pUpDown)
        m_pUpDown->Enable(bEnable);
    return CExtEdit::Enable(bEnable);
}

// ---- CNumSetEdit ---------------------------------------------------------------------------------

CNumSetEdit::CNumSetEdit(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : CSetEdit(pParent, id, nullptr, nullptr, false, pos, size)
{
    // No mode until the owner chooses one.
    SetDataType(0);
    SetLegalChars("", true);
}

// A reversed range is rejected as a whole and the previous one stays; equal bounds are allowed.
void CNumSetEdit::SetMinMax(int32_t nMin, int32_t nMax)
{
    if (!VCHECK(nMax >= nMin, "CNumSetEdit::SetMinMax - max < min"))
        return;
    m_nMin = nMin;
    m_nMax = nMax;
}

// Converts the text already in the field, whereas SetSetMode leaves it as it is.
void CNumSetEdit::SetNumberMode()
{
    SetDataType(EXT_EDIT_NUM);
    SetLegalChars("", true);
    SetText(ctl::SetTextToNumberText(GetText()));
}

void CNumSetEdit::SetSetMode()
{
    SetDataType(EXT_EDIT_SET);
    SetLegalChars(",- ", true);
}

void CNumSetEdit::SelectAll()
{
    if (!VCHECK(IsSetMode(), "CNumSetEdit::SelectAll - not set control now"))
        return;
    CSetEdit::SelectAll();
}

// The mode picks the check. ValidateNum uses the range from SetMinMax; the set check uses the sets
// given to CSetEdit and may return -1 while another one runs. With no mode chosen, or without a
// parent, the content is accepted.
int CNumSetEdit::Validate(wxWindow* pParent)
{
    if (!VCHECK(pParent != nullptr, "CNumSetEdit::Validate - null parent pointer"))
        return 1;
    if (IsNumberMode())
        return ValidateNum(pParent, m_nMin, m_nMax);
    if (IsSetMode())
        return CSetEdit::Validate(pParent);
    return 1;
}
