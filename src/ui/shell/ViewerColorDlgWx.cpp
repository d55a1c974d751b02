#include "ui/shell/ViewerColorDlgWx.h"

#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "numeric/Msg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/dcbuffer.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

namespace {

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

wxColour ColourOf(uint32_t c)
{
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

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
        wxRect r = wxRect(rect).Deflate(2);
        dc.SetBrush(wxBrush(ColourOf(m_model.BasicColors()[static_cast<size_t>(item)])));
        dc.SetPen((flags & wxODCB_PAINTING_SELECTED) ? *wxBLACK_PEN : *wxTRANSPARENT_PEN);
        dc.DrawRectangle(r);
    }
    wxCoord OnMeasureItem(size_t) const override { return 14; }

private:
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
    m_pPreview = new wxPanel(this, IDC_COLORS_PREVIEW, wxDefaultPosition, wxSize(300, 240));
    m_pPreview->SetBackgroundStyle(wxBG_STYLE_PAINT);
    top->Add(m_pPreview, 0, wxALL, 10);
    auto* right = new wxBoxSizer(wxVERTICAL);
    auto labelled = [&](const char* label, wxWindow* w) {
        right->Add(new wxStaticText(this, wxID_ANY, label), 0, wxTOP, 6);
        right->Add(w, 0, wxEXPAND | wxTOP, 2);
    };
    m_pDevice = new wxChoice(this, IDC_COLORS_DEVICE);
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

    m_pPreview->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintPreview(); });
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
        m_pScheme->SetFocus();
        Refresh();
    });
    Bind(wxEVT_BUTTON, &CViewerColorDlg::OnOK, this, wxID_OK);
    Refresh();
}

void CViewerColorDlg::Refresh()
{
    m_pDevice->SetSelection(m_model.GetDevice());
    m_pScheme->Clear();
    for (const auto& r : m_model.SchemeRows())
        m_pScheme->Append(W(r));
    m_pScheme->SetSelection(m_model.GetSchemeRow());
    m_pDelete->Enable(m_model.IsDeleteEnabled());
    m_pItem->SetSelection(m_model.GetItem());
    m_pColors->SetSelection(m_model.GetColorRow());
    m_pColors->Refresh();
    m_pPreview->Refresh(false);
}

void CViewerColorDlg::PaintPreview()
{
    wxAutoBufferedPaintDC dc(m_pPreview);
    const SlotColors& c = m_model.CurrentColors();
    const wxSize sz = m_pPreview->GetClientSize();
    dc.SetBackground(wxBrush(ColourOf(c[0])));
    dc.Clear();
    // Axes in the foreground colour, the first eight curves, the colour scale, and one marker of
    // each sample kind.
    const wxRect plot(30, 15, sz.x - 90, sz.y - 55);
    dc.SetPen(wxPen(ColourOf(c[1])));
    dc.DrawLine(plot.GetLeft(), plot.GetBottom(), plot.GetRight(), plot.GetBottom());
    dc.DrawLine(plot.GetLeft(), plot.GetTop(), plot.GetLeft(), plot.GetBottom());
    dc.SetTextForeground(ColourOf(c[1]));
    dc.DrawText("Sample plot", plot.GetLeft() + 4, 0);
    for (int k = 0; k < 8; ++k) {
        dc.SetPen(wxPen(ColourOf(c[size_t(2 + k)]), 2));
        wxPoint prev;
        for (int x = 0; x <= plot.width; x += 6) {
            const double y = 0.5 + 0.35 * std::sin(x / 25.0 + k * 0.7) * (1.0 - k * 0.08);
            const wxPoint p(plot.x + x, plot.y + int(plot.height * (1.0 - y)));
            if (x > 0)
                dc.DrawLine(prev, p);
            prev = p;
        }
    }
    const int barX = plot.GetRight() + 20, barH = plot.height / 5;
    for (int k = 0; k < 5; ++k) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ColourOf(c[size_t(36 - k)])));
        dc.DrawRectangle(barX, plot.y + k * barH, 20, barH);
    }
    const char* kinds[] = {"Cal", "Val", "Both", "Ref", "Des", "Miss"};
    for (int k = 0; k < 6; ++k) {
        const int x = 30 + k * ((sz.x - 40) / 6), y = sz.y - 22;
        dc.SetBrush(wxBrush(ColourOf(c[size_t(37 + k)])));
        dc.SetPen(wxPen(ColourOf(c[1])));
        dc.DrawCircle(x, y, 5);
        dc.DrawText(kinds[k], x + 8, y - 8);
    }
}

void CViewerColorDlg::OnOK(wxCommandEvent&)
{
    try {
        m_model.Apply(m_table);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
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
    const std::string file =
        pAppCore ? pAppCore->GetSystemDir() + CViewerColorSchemes::FILE_NAME : std::string();
    CViewerColorDlg dlg(pParent, table, file);
    return dlg.ShowModal() == wxID_OK;
}
