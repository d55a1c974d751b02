/*
 * Builds the viewer's small modal dialogs and the object information box over models that hold the
 * values and rules. Each dialog fills its controls from its model when constructed, and its own OK
 * handler hands the typed texts back; the dialog ends with wxID_OK only once the model accepts
 * them, so a caller may use the model's new values only after that result. The information box
 * measures its lines and places itself on construction, then after Popup() polls the mouse on a
 * timer until something makes it dismiss itself.
 */
#include "ui/viewer/PaneDialogsWx.h"

#include "platform/UserHooks.h"
#include "ui/controls/WholeSpin.h"
#include "ui/viewer/DlgPictureWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewing/DlgPictures.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Makes the button row the three dialogs share. OK and Cancel use the stock ids, so wxDialog
// closes on Cancel by itself, while each dialog binds its own handler for wxID_OK. The caller must
// add the returned sizer to its layout, which then owns it.
wxSizer* Buttons(wxDialog* pDlg)
{
    auto* s = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(pDlg, wxID_OK, "OK");
    ok->SetDefault();
    s->Add(ok, 0, wxALL, 4);
    s->Add(new wxButton(pDlg, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    s->Add(new wxButton(pDlg, wxID_HELP, "Help"), 0, wxALL, 4);
    BindViewerDialogHelp(*pDlg);
    return s;
}

} // namespace

CAxisRangeDlgWx::CAxisRangeDlgWx(wxWindow* pParent, CAxisRangeModel& model)
    : wxDialog(pParent, wxID_ANY, wxString::FromUTF8(model.Caption())), m_Model(model)
{
    SetHelpText(wxString::Format("%d", model.HelpId()));
    auto* top = new wxBoxSizer(wxVERTICAL);
    // One box for each model group, in model order, because the edit ids and the check refer to a
    // group by its index. Group 1's To edit, for example, gets 43002 + 5 + 2 - 40000 = 3009.
    for (size_t g = 0; g < model.Groups().size(); ++g) {
        auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString::FromUTF8(model.Groups()[g].sTitle));
        std::array<wxTextCtrl*, 2> edits{};
        for (bool bTo : {false, true}) {
            box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, bTo ? "To:" : "From:"), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, 4);
            auto* e = new wxTextCtrl(box->GetStaticBox(), RangeEditId(g, bTo),
                                     wxString::FromUTF8(model.EditText(g, bTo)), wxDefaultPosition,
                                     wxSize(110, -1));
            e->SetMaxLength(model.Groups()[g].bInteger ? 10 : 13);
            edits[bTo ? 1 : 0] = e;
            box->Add(e, 1, wxALL, 4);
        }
        // Row g of m_Edits is group g, with From at 0 and To at 1; Edit() and OnOK() rely on this
        // layout.
        m_Edits.push_back(edits);
        top->Add(box, 0, wxEXPAND | wxALL, 6);
    }
    top->Add(Buttons(this), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CAxisRangeDlgWx::OnOK, this, wxID_OK);
}

wxTextCtrl* CAxisRangeDlgWx::Edit(size_t nGroup, bool bTo) const
{
    // An index past the last group gives null. A negative group number cast to size_t becomes huge
    // and ends here too, so a refusal that names no group moves no focus.
    return nGroup < m_Edits.size() ? m_Edits[nGroup][bTo ? 1 : 0] : nullptr;
}

void CAxisRangeDlgWx::OnOK(wxCommandEvent&)
{
    // The texts go to the model as one flat list: group g's From is at 2g and its To at 2g + 1, so
    // with two groups the second To is texts[3].
    std::vector<std::string> texts;
    for (const auto& e : m_Edits)
        for (wxTextCtrl* t : e)
            texts.push_back(t->GetValue().ToStdString());
    const SRangeCheck c = m_Model.Check(texts);
    if (c.bOk) {
        EndModal(wxID_OK);
        return;
    }
    // The event is not skipped, so wxDialog's own OK handling does not run and the dialog stays
    // open with what the user typed. The message comes first, because the focus set afterwards
    // would otherwise be lost to the message box.
    plat::Hooks().MessageBox(c.sMessage, plat::MB_OK | plat::MB_ICONWARNING, 0);
    if (wxTextCtrl* t = Edit(static_cast<size_t>(c.nGroup), c.bTo)) {
        t->SetFocus();
        t->SelectAll();
    }
}

CViewpointDlgWx::CViewpointDlgWx(wxWindow* pParent, CViewpointModel& model)
    : wxDialog(pParent, wxID_ANY, "Change Viewpoint"), m_Model(model)
{
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->Add(new wxStaticText(this, wxID_ANY, "Up Angle (a)"), 0, wxALIGN_CENTER_VERTICAL);
    const auto up = model.UpRange();
    // The start value is clamped because the model may hold an angle outside the range the spin
    // control accepts; the right angle's control below does the same, so 200 would show as 180.
    m_pUp = new wxSpinCtrl(this, DialogControlId(43001), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxSP_ARROW_KEYS, up[0], up[1], std::clamp(model.Up(), up[0], up[1]));
    TakeEveryKey(*m_pUp);
    grid->Add(m_pUp);
    grid->Add(new wxStaticText(this, wxID_ANY, "Right Angle (b)"), 0, wxALIGN_CENTER_VERTICAL);
    m_pRight = new wxSpinCtrl(this, DialogControlId(43003), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxSP_ARROW_KEYS, -180, 180, std::clamp(model.Right(), -180, 180));
    TakeEveryKey(*m_pRight);
    grid->Add(m_pRight);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(grid, 0, wxALL, 10);
    // The picture of the two angles in its black frame 43005.
    auto* frame = new wxPanel(this, wxID_ANY);
    // The panel is one pixel larger than the picture on each side (158 by 120 around 156 by 118),
    // and its black background showing through that margin is the frame.
    frame->SetBackgroundColour(*wxBLACK);
    auto* inFrame = new wxBoxSizer(wxVERTICAL);
    m_pPicture = new CDlgPictureWx(frame, DialogControlId(43005), wxSize(156, 118), IDB_VIEWPOINT);
    inFrame->Add(m_pPicture, 0, wxALL, 1);
    frame->SetSizer(inFrame);
    row->Add(frame, 0, wxALL, 10);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 0);
    top->Add(Buttons(this), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
    // The model gets the controls' texts rather than their integer values and decides for itself
    // whether to accept them. If either step refuses, the handler just returns and the dialog
    // stays open.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The spin controls hold their numbers; the text typed last counts, once taken.
            if (!TakeWholeSpins(*this))
                return;
            const wxString up = m_pUp->GetTextValue(), right = m_pRight->GetTextValue();
            if (m_Model.Ok(up.ToStdString(), right.ToStdString()))
                EndModal(wxID_OK);
        },
        wxID_OK);
}

CSelectBarsDlgWx::CSelectBarsDlgWx(wxWindow* pParent, CSelectBarsModel& model)
    : wxDialog(pParent, wxID_ANY, "Histogram - Select Bars"), m_Model(model)
{
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "Number of Bars");
    const auto range = model.SpinRange();
    // The count is limited while still unsigned and only then cast to int. With an upper limit of
    // 50, a stored 3,000,000,000 becomes 50, where casting first would give a negative number.
    // This needs an upper limit that is not negative.
    m_pBars =
        new wxSpinCtrl(box->GetStaticBox(), DialogControlId(43001), wxEmptyString, wxDefaultPosition,
                       wxDefaultSize, wxSP_ARROW_KEYS, range[0], range[1],
                       static_cast<int>(std::min<uint32_t>(model.Bars(), static_cast<uint32_t>(range[1]))));
    TakeEveryKey(*m_pBars);
    box->Add(m_pBars, 0, wxALL, 4);
    box->Add(
        new wxStaticText(box->GetStaticBox(), DialogControlId(43002), wxString::FromUTF8(model.RangeText())),
        0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(box, 0, wxEXPAND | wxALL, 6);
    top->Add(Buttons(this), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The order matters: the model sees the text only after the spin control has taken
            // what was typed, and a failure there skips the model altogether.
            if (TakeWholeSpins(*this) && m_Model.Ok(m_pBars->GetTextValue().ToStdString()))
                EndModal(wxID_OK);
        },
        wxID_OK);
}

// --- object information ---

CObjectInfoPopup::CObjectInfoPopup(wxWindow* pParent, const std::vector<std::string>& lines,
                                   const SInfoPointer& pointer, wxPoint clicked)
    : wxPopupWindow(pParent, wxBORDER_NONE), m_Lines(lines), m_Pointer(pointer), m_Clicked(clicked),
      m_Timer(this)
{
    // OnPaint fills the whole client area, so the system need not erase the background first,
    // which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(wxFont(wxFontInfo(9).FaceName("Arial")));
    // The lines are measured in the same font OnPaint draws with; a different one would make the
    // columns and the row height wrong.
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    std::vector<std::array<int32_t, 2>> sizes;
    for (const std::string& s : m_Lines) {
        const wxSize e = dc.GetTextExtent(wxString::FromUTF8(s));
        sizes.push_back({e.x, e.y});
    }
    m_Size = MeasureInfoBox(sizes, static_cast<int32_t>(m_Lines.size()));
    // GetFromWindow gives wxNOT_FOUND (-1) when the parent is on no display; the first display is
    // used then.
    const wxRect screen =
        wxDisplay(static_cast<unsigned>(std::max(wxDisplay::GetFromWindow(pParent), 0))).GetGeometry();
    const auto at = PlaceInfoBox(m_Pointer, m_Size.nWidth, m_Size.nHeight, screen.GetWidth());
    SetSize(at[0], at[1], m_Size.nWidth, m_Size.nHeight);
    Bind(wxEVT_PAINT, &CObjectInfoPopup::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Dismiss(); });
    // One inch of movement away from the clicked point, or a click anywhere after the one that
    // opened the box, closes it.
    const wxSize ppi = wxGetDisplayPPI();
    // The box gets no events for clicks made elsewhere, so each tick reads the global mouse state
    // instead. A button counts as a new click only after a tick has seen all buttons up; otherwise
    // the still pressed click that opened the box would close it at once.
    Bind(wxEVT_TIMER, [this, ppi](wxTimerEvent&) {
        const wxMouseState state = wxGetMouseState();
        const bool bDown = state.LeftIsDown() || state.MiddleIsDown() || state.RightIsDown();
        if (!bDown)
            m_bButtonsUp = true;
        const wxPoint p = state.GetPosition();
        // A dialog or another window taking over the main window closes it too.
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(GetParent()));
        // Tested only if the main window was active when the box opened; without that, a box
        // opened over an inactive window would close on its first tick.
        const bool bLeft = m_bTopWasActive && top && !top->IsActive();
        if (bLeft || (bDown && m_bButtonsUp) ||
            InfoBoxCloses(p.x - m_Clicked.x, p.y - m_Clicked.y, ppi.x > 0 ? ppi.x : 96,
                          ppi.y > 0 ? ppi.y : 96))
            Dismiss();
    });
}

CObjectInfoPopup::~CObjectInfoPopup()
{
    m_Timer.Stop();
}

void CObjectInfoPopup::Popup()
{
    // Read before Show(), so that showing the box cannot change the answer.
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(GetParent()));
    m_bTopWasActive = top && top->IsActive();
    Show();
    m_Timer.Start(50);
}

void CObjectInfoPopup::Dismiss()
{
    // A click on the box and a timer tick can both lead here before the box is gone; the flag
    // keeps a second Destroy() from being queued. The destruction is deferred because the call
    // comes from one of the box's own event handlers.
    if (m_bDismissed)
        return;
    m_Timer.Stop();
    m_bDismissed = true;
    Hide();
    // The pane forgets the box and paints its pointer away when it is gone.
    CallAfter([this] { Destroy(); });
}

void CObjectInfoPopup::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxColour bk = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    const wxColour fg = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT);
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(bk));
    dc.SetPen(wxPen(wxColour(128, 128, 128)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    // The gap where the pointer joins the box.
    const wxPoint a = ScreenToClient(wxPoint(m_Pointer.anchor[0], m_Pointer.anchor[1]));
    // In anchor mode 3 the pointer joins the bottom edge, in the others the top edge.
    const int y = m_Pointer.nAnchorMode == 3 ? size.y - 1 : 0;
    dc.SetPen(wxPen(bk));
    // Drawn over the grey border in the background colour. DrawLine leaves out its end point, so
    // the gap is eight pixels wide, from a.x - 3 to a.x + 4.
    dc.DrawLine(a.x - 3, y, a.x + 5, y);
    dc.SetFont(GetFont());
    dc.SetTextForeground(fg);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    int ty = m_Size.nMarginY;
    // Even lines are names in the left column and odd lines their values on the same row. With a
    // margin of 5 and a first column of 60, names start at x = 5 and values at 70. The row
    // advances only after a value, or after a last name that has none.
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        const bool bName = i % 2 == 0;
        dc.DrawText(wxString::FromUTF8(m_Lines[i]),
                    bName ? m_Size.nMarginX : m_Size.nCol1 + 2 * m_Size.nMarginX, ty);
        if (!bName || i + 1 == m_Lines.size())
            ty += m_Size.nLine;
    }
}
