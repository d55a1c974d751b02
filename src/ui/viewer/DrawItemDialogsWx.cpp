/*
 * Runs two modal dialogs over models that hold the values being edited. Each runner builds a model
 * from the caller's properties, shows a dialog that keeps a reference to that model, and copies
 * the result back only after OK. The text dialog hands colour clicks to its model at once and
 * reads its other controls at OK, while the line dialog passes on each change as it is made and
 * then redraws itself from the model. Both share the colour grid, the button row and the control
 * numbering defined here.
 */
#include "ui/viewer/DrawItemDialogsWx.h"

#include "platform/UserHooks.h"
#include "ui/viewer/ViewerWx.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/fontenum.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

wxColour ToWx(PlotColor c)
{
    // The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so
    // 0xFF8000 gives red 255, green 128, blue 0.
    return wxColour(static_cast<unsigned char>((c >> 16) & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                    static_cast<unsigned char>(c & 0xFF));
}

/// Control ids: the template's numbers less 40000 (window ids stay below 32767).
int Id(int nTemplateId)
{
    // 43907 becomes 3907. Both dialogs use 43907 to 43909 for different controls, so an id names a
    // control only within its own dialog.
    return nTemplateId - 40000;
}

// Builds the bottom row for either dialog. The caller must add the returned sizer to its own,
// which then owns it. Cancel gets no handler here because wxDialog itself ends the modal loop with
// wxID_CANCEL.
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

/// A group of radio buttons in a box; the first starts the group.
std::vector<wxRadioButton*> Radios(wxWindow* pParent, wxSizer* pInto, const wxString& sTitle,
                                   const std::vector<std::pair<int, const char*>>& items, int nSelected)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, pParent, sTitle);
    std::vector<wxRadioButton*> v;
    for (size_t i = 0; i < items.size(); ++i) {
        // Only the first button carries wxRB_GROUP; the later ones join its group, so the two
        // "Align" groups stay independent of each other.
        auto* r = new wxRadioButton(box->GetStaticBox(), Id(items[i].first), items[i].second,
                                    wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        // nSelected is a position in `items`, not a control id, and Checked() returns the same
        // kind of number.
        r->SetValue(static_cast<int>(i) == nSelected);
        box->Add(r, 0, wxALL, 2);
        v.push_back(r);
    }
    pInto->Add(box, 1, wxEXPAND | wxALL, 4);
    return v;
}

// Position of the chosen button in the order given to Radios(); 0 when none is set or the list is
// empty.
int Checked(const std::vector<wxRadioButton*>& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i]->GetValue())
            return static_cast<int>(i);
    return 0;
}

} // namespace

// --- colour buttons ------------------------------------------------------------------------------

CColorButtonsWx::CColorButtonsWx(wxWindow* pParent, int32_t nSelected, std::function<void(int32_t)> onChoose)
    : wxWindow(pParent, wxID_ANY), m_Colors(DrawItemColors()), m_nSelected(nSelected),
      m_OnChoose(std::move(onChoose))
{
    SetName("drawItemColors");
    // Rounds up so that a part-filled last row still gets its height: 43 colours give (43 + 9) /
    // 10 = 5 rows, and a window of 202 x 102 pixels with its one-pixel margins.
    const int nRows = (kNoOfDrawColors + kPerRow - 1) / kPerRow;
    SetMinSize(wxSize(kPerRow * kCell + 2, nRows * kCell + 2));
    // OnPaint fills the whole window itself, so the system must not erase the background first;
    // that would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CColorButtonsWx::OnPaint, this);
    // A click on the margin or on the empty cells after the last colour hits no rectangle and
    // changes nothing.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        for (int32_t n = 0; n < kNoOfDrawColors; ++n)
            if (CellRect(n).Contains(e.GetPosition())) {
                Choose(n);
                break;
            }
    });
}

// Cells run left to right, then down, inside a margin of one pixel: n = 23 is column 3 of row 2,
// so its corner is at (61, 41). Painting and hit testing both use this, so they can't drift apart.
// n isn't checked here.
wxRect CColorButtonsWx::CellRect(int32_t n) const
{
    return wxRect(1 + (n % kPerRow) * kCell, 1 + (n / kPerRow) * kCell, kCell, kCell);
}

void CColorButtonsWx::Choose(int32_t n)
{
    // A number outside the grid leaves the selection alone and calls nobody.
    if (n < 0 || n >= kNoOfDrawColors)
        return;
    // The selection is stored before the callback runs, so a callback that asks Selected() gets
    // the new colour. Choosing the current colour again still calls it.
    m_nSelected = n;
    if (m_OnChoose)
        m_OnChoose(n);
    Refresh(false);
}

void CColorButtonsWx::OnPaint(wxPaintEvent&)
{
    // A paint handler must create a wxPaintDC even if it draws nothing, or some platforms keep
    // sending paint events.
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    for (int32_t n = 0; n < kNoOfDrawColors; ++n) {
        const wxRect r = CellRect(n);
        // When the scheme has fewer colours than the grid has cells, the remaining cells are
        // painted black.
        const PlotColor c = static_cast<size_t>(n) < m_Colors.size() ? m_Colors[static_cast<size_t>(n)] : 0;
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(wxBrush(ToWx(c)));
        // The colour fills the cell less 2 pixels on each side, 16 x 16 of 20 x 20, which leaves
        // room for the outer frame of the selected one. That frame needs the transparent brush, or
        // it would paint over the colour.
        dc.DrawRectangle(wxRect(r).Deflate(2));
        if (n == m_nSelected) {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(r);
        }
    }
}

// --- Text Properties -----------------------------------------------------------------------------

CTextPropertiesDlgWx::CTextPropertiesDlgWx(wxWindow* pParent, CTextPropertiesModel& model)
    : wxDialog(pParent, wxID_ANY, "Text Properties"), m_Model(model)
{
    // The sorted list goes both to the model and to the choice, so a position in the choice is
    // also the model's family index. Sorting only one of them would select the wrong font.
    wxArrayString faces = wxFontEnumerator::GetFacenames();
    faces.Sort();
    std::vector<std::string> families;
    for (const wxString& f : faces)
        families.push_back(f.utf8_string());
    // The families must be set before FamilyIndex() is asked for below.
    model.SetFamilies(families);

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Text:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pText =
        new wxTextCtrl(this, Id(43907), wxString::FromUTF8(model.Text()), wxDefaultPosition, wxSize(260, -1));
    m_pText->SetMaxLength(static_cast<unsigned long>(kMaxDrawTextLength));
    grid->Add(m_pText, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Font:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pFont = new wxChoice(this, Id(43912));
    m_pFont->Append(faces);
    // A negative index leaves the choice empty, and OnOK then doesn't touch the model's family.
    if (model.FamilyIndex() >= 0)
        m_pFont->SetSelection(model.FamilyIndex());
    grid->Add(m_pFont, 1, wxEXPAND);
    top->Add(grid, 0, wxEXPAND | wxALL, 8);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_Size = Radios(this, row, "Size:", {{43908, "Small"}, {43909, "Normal"}, {43910, "Large"}},
                    model.SizeRadio());
    m_HAlign = Radios(this, row, "Align", {{43956, "Left"}, {43957, "Center"}, {43958, "Right"}},
                      model.HAlignRadio());
    m_VAlign = Radios(this, row, "Align", {{43959, "Top"}, {43960, "Center"}, {43961, "Bottom"}},
                      model.VAlignRadio());
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    auto* color = new wxStaticBoxSizer(wxVERTICAL, this, "Color");
    // A colour reaches the model at the click. Cancel still drops it, since TextProperties() takes
    // the result only after OK.
    m_pColors =
        new CColorButtonsWx(color->GetStaticBox(), model.Color(), [this](int32_t n) { m_Model.SetColor(n); });
    color->Add(m_pColors, 0, wxALL, 4);
    top->Add(color, 0, wxALL, 8);
    top->Add(Buttons(this), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
    m_pText->SetFocus();
    m_pText->SelectAll();
    Bind(wxEVT_BUTTON, &CTextPropertiesDlgWx::OnOK, this, wxID_OK);
}

// Moves the text, font and radio positions into the model before the dialog ends, because
// TextProperties() reads the model right after ShowModal().
void CTextPropertiesDlgWx::OnOK(wxCommandEvent&)
{
    m_Model.SetText(m_pText->GetValue().utf8_string());
    if (m_pFont->GetSelection() != wxNOT_FOUND)
        m_Model.SelectFamily(m_pFont->GetSelection());
    m_Model.SetSizeRadio(Checked(m_Size));
    m_Model.SetHAlignRadio(Checked(m_HAlign));
    m_Model.SetVAlignRadio(Checked(m_VAlign));
    EndModal(wxID_OK);
}

// --- Line Properties -----------------------------------------------------------------------------

CLinePropertiesDlgWx::CLinePropertiesDlgWx(wxWindow* pParent, CLinePropertiesModel& model)
    : wxDialog(pParent, wxID_ANY, "Line Properties"), m_Model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 4, 8);
    grid->Add(new wxStaticText(this, wxID_ANY, "Style:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pStyle = new wxChoice(this, Id(43907));
    for (const char* s : CLinePropertiesModel::kStyleTexts)
        m_pStyle->Append(s);
    grid->Add(m_pStyle, 1, wxEXPAND);
    // Fills the third column of the style row, so that "Width:" starts a new row.
    grid->AddSpacer(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Width:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pWidth = new wxTextCtrl(this, Id(43908), wxEmptyString, wxDefaultPosition, wxSize(60, -1));
    grid->Add(m_pWidth, 1, wxEXPAND);
    m_pSpin = new wxSpinButton(this, Id(43909), wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    m_pSpin->SetRange(kMinDrawLineWidth, kMaxDrawLineWidth);
    grid->Add(m_pSpin, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(grid, 0, wxALL, 8);
    auto* color = new wxStaticBoxSizer(wxVERTICAL, this, "Color");
    m_pColors =
        new CColorButtonsWx(color->GetStaticBox(), model.Color(), [this](int32_t n) { m_Model.SetColor(n); });
    color->Add(m_pColors, 0, wxALL, 4);
    top->Add(color, 0, wxALL, 8);
    top->Add(Buttons(this), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
    // The controls are filled before the handlers below are bound, so the first display can't come
    // back as user input.
    ShowModel();

    m_pStyle->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_Model.SelectStyle(m_pStyle->GetSelection());
        ShowModel();
    });
    // Typing goes to the model on every change, and ShowModel() then shows what the model made of
    // it; m_bShowing stops that display from being taken as typing.
    m_pWidth->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_bShowing)
            return;
        m_Model.TypeWidth(m_pWidth->GetValue().utf8_string());
        ShowModel();
    });
    // SetValue sends a text event, unlike ChangeValue, so a step of the arrows takes the same path
    // through TypeWidth() as typing.
    m_pSpin->Bind(wxEVT_SPIN,
                  [this](wxSpinEvent& e) { m_pWidth->SetValue(wxString::Format("%d", e.GetPosition())); });
    Bind(wxEVT_BUTTON, &CLinePropertiesDlgWx::OnOK, this, wxID_OK);
}

void CLinePropertiesDlgWx::ShowModel()
{
    m_bShowing = true;
    m_pStyle->SetSelection(m_Model.StyleIndex());
    m_pStyle->Enable(m_Model.StyleEnabled());
    // The text is replaced only when it differs, since replacing it on each keystroke would move
    // the caret. ChangeValue sends no text event.
    if (m_pWidth->GetValue().utf8_string() != m_Model.WidthText())
        m_pWidth->ChangeValue(wxString::FromUTF8(m_Model.WidthText()));
    m_pWidth->Enable(m_Model.WidthEnabled());
    m_pSpin->Enable(m_Model.WidthEnabled());
    long n = 0;
    // The arrows follow only a whole number within the range; with an empty or half-typed width
    // they keep their last position.
    if (m_pWidth->GetValue().ToLong(&n) && n >= kMinDrawLineWidth && n <= kMaxDrawLineWidth)
        m_pSpin->SetValue(static_cast<int>(n));
    m_bShowing = false;
}

void CLinePropertiesDlgWx::OnOK(wxCommandEvent&)
{
    std::string sMsg;
    // When the model refuses, its message is shown and the dialog stays open with the width
    // selected for retyping.
    if (!m_Model.Ok(sMsg)) {
        plat::Hooks().MessageBox(sMsg, plat::MB_OK | plat::MB_ICONWARNING, 0);
        m_pWidth->SetFocus();
        m_pWidth->SelectAll();
        return;
    }
    EndModal(wxID_OK);
}

// --- the runner ----------------------------------------------------------------------------------

bool CDrawItemDialogsWx::TextProperties(STextProps& p)
{
    // The model is declared before the dialog that refers to it, so it is destroyed after it. p is
    // assigned only after OK.
    CTextPropertiesModel m(p);
    CTextPropertiesDlgWx dlg(wxGetTopLevelParent(m_pParent), m);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    p = m.Result();
    return true;
}

bool CDrawItemDialogsWx::LineProperties(SLineProps& p)
{
    // Same order and same rule as in TextProperties(): on any answer but OK, this returns false
    // before p is assigned.
    CLinePropertiesModel m(p);
    CLinePropertiesDlgWx dlg(wxGetTopLevelParent(m_pParent), m);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    p = m.Result();
    return true;
}
