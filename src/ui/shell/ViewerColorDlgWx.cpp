/*
 * Lets the user pick a device, a scheme and an item, and change the item's colour, with a sample
 * picture that follows. The handlers pass the choice to the model and then call Refresh, which
 * fills the controls and the picture from the model again, so the model is the one place where the
 * state is kept. The caller's colour table is handed to the model's Apply when OK is pressed. Two
 * static askers can take the place of the colour and name dialogs.
 */
#include "ui/shell/ViewerColorDlgWx.h"

#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "numeric/Msg.h"
#include "ui/viewer/DlgPictureWx.h"
#include "viewing/DlgPictures.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/dc.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>

namespace {

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is ignored.
wxColour ColourOf(uint32_t c)
{
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// One asker shared by all instances of the dialog; while it is empty, the real colour dialog is
// shown.
CViewerColorDlg::OtherColorAsker& OtherAsker()
{
    static CViewerColorDlg::OtherColorAsker a;
    return a;
}

CViewerColorDlg::SchemeNameAsker& NameAsker()
{
    static CViewerColorDlg::SchemeNameAsker a;
    return a;
}

/// The colour list: 14-pixel swatches and the row " Other...".
class CColorComboBox : public wxOwnerDrawnComboBox {
public:
    CColorComboBox(wxWindow* parent, int id, const CViewerColorDlgModel& model)
        : wxOwnerDrawnComboBox(parent, id, "", wxDefaultPosition, wxSize(120, -1), 0, nullptr, wxCB_READONLY),
          m_model(model)
    {
        // The rows get empty texts because OnDrawItem paints them; what counts is their number.
        // Row n stands for BasicColors()[n], and the text row lands right after them, so ROW_OTHER
        // has to equal NUM_BASIC.
        for (int i = 0; i < CViewerColorDlgModel::NUM_BASIC; ++i)
            Append("");
        Append(" Other...");
    }
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override
    {
        if (item < 0)
            return;
        if (item == CViewerColorDlgModel::ROW_OTHER) {
            dc.SetTextForeground(GetForegroundColour());
            dc.DrawText(" Other...", rect.x + 2, rect.y + (rect.height - dc.GetCharHeight()) / 2);
            return;
        }
        // The rectangle passed in is const, so a copy is shrunk: a 14-pixel row leaves a swatch 10
        // pixels high.
        wxRect r = wxRect(rect).Deflate(2);
        dc.SetBrush(wxBrush(ColourOf(m_model.BasicColors()[static_cast<size_t>(item)])));
        dc.SetPen((flags & wxODCB_PAINTING_SELECTED) ? *wxBLACK_PEN : *wxTRANSPARENT_PEN);
        dc.DrawRectangle(r);
    }
    wxCoord OnMeasureItem(size_t) const override { return 14; }

private:
    // Held by reference so that the swatches follow the model's present colours; the model must
    // outlive the painting of this list.
    const CViewerColorDlgModel& m_model;
};

} // namespace

void CViewerColorDlg::SetOtherColorAsker(OtherColorAsker a)
{
    OtherAsker() = std::move(a);
}

void CViewerColorDlg::SetSchemeNameAsker(SchemeNameAsker a)
{
    NameAsker() = std::move(a);
}

CViewerColorDlg::CViewerColorDlg(wxWindow* pParent, UserColorTable& table, const std::string& sSchemeFile)
    : wxDialog(pParent, wxID_ANY, "Viewer Colors"), m_table(table), m_model(table, sSchemeFile)
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // The sample picture, its first 43 colours the scheme's (kept to be recoloured).
    m_pPreview = new CDlgPictureWx(this, IDC_COLORS_PREVIEW, wxSize(360, 244), IDB_COLOR_SCHEME, 0, true);
    top->Add(m_pPreview, 0, wxALL, 10);
    auto* right = new wxBoxSizer(wxVERTICAL);
    auto labelled = [&](const char* label, wxWindow* w) {
        right->Add(new wxStaticText(this, wxID_ANY, label), 0, wxTOP, 6);
        right->Add(w, 0, wxEXPAND | wxTOP, 2);
    };
    m_pDevice = new wxChoice(this, IDC_COLORS_DEVICE);
    // The row number goes straight to SelectDevice, so the order of these two is part of their
    // meaning: Screen is 0, Printer 1.
    m_pDevice->Append("Screen");
    m_pDevice->Append("Printer");
    labelled("&Device:", m_pDevice);
    m_pScheme = new wxChoice(this, IDC_COLORS_SCHEME);
    labelled("&Scheme:", m_pScheme);
    auto* schemeButtons = new wxBoxSizer(wxHORIZONTAL);
    auto* saveAs = new wxButton(this, IDC_COLORS_SAVEAS, "S&ave As...");
    m_pDelete = new wxButton(this, IDC_COLORS_DELETE, "D&elete");
    schemeButtons->Add(saveAs, 0, wxRIGHT, 4);
    schemeButtons->Add(m_pDelete, 0);
    right->Add(schemeButtons, 0, wxTOP, 4);
    m_pItem = new wxChoice(this, IDC_COLORS_ITEM);
    for (const auto& t : CViewerColorDlgModel::ItemTexts())
        m_pItem->Append(W(t));
    labelled("&Item:", m_pItem);
    m_pColors = new CColorComboBox(this, IDC_COLORS_LIST, m_model);
    labelled("&Color:", m_pColors);
    right->AddStretchSpacer();
    right->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxTOP, 10);
    top->Add(right, 1, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);

    m_pDevice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_model.SelectDevice(m_pDevice->GetSelection());
        Refresh();
    });
    m_pScheme->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_model.SelectScheme(m_pScheme->GetSelection());
        Refresh();
    });
    m_pItem->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_model.SelectItem(m_pItem->GetSelection());
        Refresh();
    });
    m_pColors->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        const int row = m_pColors->GetSelection();
        // Stays empty for a swatch row and after a cancelled dialog.
        std::optional<uint32_t> other;
        if (row == CViewerColorDlgModel::ROW_OTHER) {
            uint32_t c = m_model.GetLastColor();
            bool ok = false;
            if (OtherAsker()) {
                ok = OtherAsker()(this, c);
            } else {
                wxColourData data;
                data.SetChooseFull(true);
                data.SetColour(ColourOf(c));
                wxColourDialog dlg(this, &data);
                if ((ok = dlg.ShowModal() == wxID_OK)) {
                    const wxColour w = dlg.GetColourData().GetColour();
                    c = PaletteRGB(w.Red(), w.Green(), w.Blue());
                }
            }
            if (ok)
                other = c;
        }
        // Called after a cancel too, with the row and no colour. The click has already moved the
        // list to " Other...", and Refresh sets it back to the row the model reports.
        m_model.ChooseColor(row, other);
        Refresh();
    });
    saveAs->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        std::string name = m_model.ProposedSchemeName();
        bool ok = false;
        if (NameAsker()) {
            ok = NameAsker()(this, name);
        } else {
            CSchemeNameDlg dlg(this, name);
            if ((ok = dlg.ShowModal() == wxID_OK))
                name = dlg.GetSchemeName();
        }
        if (ok && m_model.SaveSchemeAs(name))
            Refresh();
    });
    m_pDelete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.DeleteScheme();
        // Focus leaves the Delete button first, because Refresh may disable it.
        m_pScheme->SetFocus();
        Refresh();
    });
    Bind(wxEVT_BUTTON, &CViewerColorDlg::OnOK, this, wxID_OK);
    Refresh();
}

// This hides wxWindow::Refresh; the call on m_pColors below is the window's own repaint.
// SetSelection sends no event, so the handlers that call this are not entered again.
void CViewerColorDlg::Refresh()
{
    m_pDevice->SetSelection(m_model.GetDevice());
    // Saving or deleting a scheme changes the rows, so they are rebuilt; the selection is set
    // after that because Clear loses it.
    m_pScheme->Clear();
    for (const auto& r : m_model.SchemeRows())
        m_pScheme->Append(W(r));
    m_pScheme->SetSelection(m_model.GetSchemeRow());
    m_pDelete->Enable(m_model.IsDeleteEnabled());
    m_pItem->SetSelection(m_model.GetItem());
    m_pColors->SetSelection(m_model.GetColorRow());
    m_pColors->Refresh();
    UpdatePreview();
}

void CViewerColorDlg::UpdatePreview()
{
    // The picture's colour-table entries 0 to 42 take the 43 colours of the device shown.
    const SlotColors& c = m_model.CurrentColors();
    std::array<SBitmapColour, NUM_SLOT_COLORS> entries{};
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = {uint8_t(c[i] & 0xFF), uint8_t((c[i] >> 8) & 0xFF), uint8_t((c[i] >> 16) & 0xFF), 1};
    m_pPreview->Picture().ChangePalette(entries.data(), 0, uint32_t(entries.size()));
    // ChangePalette alters the picture, but the panel paints a bitmap made from it earlier; this
    // call remakes that bitmap.
    m_pPreview->PictureChanged();
}

void CViewerColorDlg::OnOK(wxCommandEvent&)
{
    try {
        m_model.Apply(m_table);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
        // EndModal is skipped, so the dialog stays open with the choices still in the model.
        return;
    }
    EndModal(wxID_OK);
}

CSchemeNameDlg::CSchemeNameDlg(wxWindow* pParent, const std::string& sName)
    : wxDialog(pParent, wxID_ANY, "Save Scheme")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Save this color scheme as:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    m_pEdit = new wxTextCtrl(this, IDC_SCHEMENAME_EDIT, W(sName), wxDefaultPosition, wxSize(260, -1));
    m_pEdit->SetMaxLength(128);
    top->Add(m_pEdit, 0, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& e) {
            if (m_pEdit->GetValue().empty()) {
                InformationMsg("Please enter a name for the Scheme!");
                m_pEdit->SetFocus();
                return;
            }
            // Skip passes the event on to wxDialog, which closes with wxID_OK; the return above
            // withholds it, so an empty name keeps the dialog open.
            e.Skip();
        },
        wxID_OK);
    m_pEdit->SetFocus();
}

std::string CSchemeNameDlg::GetSchemeName() const
{
    return m_pEdit->GetValue().utf8_string();
}

bool RunViewerColorDlg(wxWindow* pParent, UserColorTable& table)
{
    // Without pAppCore there is no system folder to name, and the dialog gets an empty path.
    const std::string file =
        pAppCore ? pAppCore->GetSystemDir() + CViewerColorSchemes::FILE_NAME : std::string();
    CViewerColorDlg dlg(pParent, table, file);
    return dlg.ShowModal() == wxID_OK;
}
