#include "ui/viewer/ViewerOptionsWx.h"

#include "appcore/AppCore.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "store/UserDefs.h"
#include "viewer/ViewerDoc.h"
#include "viewing/ViewerView.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

COptionsSheetWx::COptionsSheetWx(wxWindow* pParent, CGeneralOptionsModel& page)
    : wxDialog(pParent, wxID_ANY, "Options"), m_Page(page)
{
    auto* book = new wxNotebook(this, wxID_ANY);
    auto* panel = new wxPanel(book, wxID_ANY);
    auto* cols = new wxBoxSizer(wxHORIZONTAL);

    auto radioGroup = [&](wxSizer* into, const char* sTitle, const std::vector<SOptionControl>& radios) {
        if (radios.empty())
            return;
        auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, sTitle);
        bool bFirst = true;
        for (const SOptionControl& c : radios) {
            auto* r = new wxRadioButton(box->GetStaticBox(), OptionControlId(c.nId), c.sLabel,
                                        wxDefaultPosition, wxDefaultSize, bFirst ? wxRB_GROUP : 0);
            bFirst = false;
            m_Radios[c.nId] = r;
            box->Add(r, 0, wxALL, 2);
        }
        into->Add(box, 0, wxEXPAND | wxALL, 4);
    };

    auto* left = new wxBoxSizer(wxVERTICAL);
    radioGroup(left, "Plot Layout", page.LayoutRadios());
    auto* checks = new wxStaticBoxSizer(wxVERTICAL, panel, "Show");
    for (const SOptionControl& c : CGeneralOptionsModel::CheckBoxes()) {
        auto* b = new wxCheckBox(checks->GetStaticBox(), OptionControlId(c.nId), c.sLabel);
        m_Checks[c.nId] = b;
        checks->Add(b, 0, wxALL, 2);
    }
    left->Add(checks, 0, wxEXPAND | wxALL, 4);
    cols->Add(left, 0, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    radioGroup(right, "Labels Layout", page.LabelRadios());
    radioGroup(right, "Markers Layout", page.MarkerRadios());
    if (page.HasLabels() || page.HasMarkers()) {
        auto* parts = new wxStaticBoxSizer(wxHORIZONTAL, panel, "Name Parts");
        for (int32_t n = 0; n < 15; ++n) {
            auto* b = new wxCheckBox(parts->GetStaticBox(), IDC_OPT_NAME_PART + n, wxEmptyString);
            b->SetToolTip(wxString::Format("%d", n + 1));
            m_Checks[IDC_OPT_NAME_PART + n] = b;
            parts->Add(b, 0, wxALL, 1);
        }
        right->Add(parts, 0, wxEXPAND | wxALL, 4);
    }
    if (page.HasLabels())
        radioGroup(right, "Orientation",
                   {{IDC_OPT_HORIZONTAL, "Horizontal"}, {IDC_OPT_VERTICAL, "Vertical"}});
    cols->Add(right, 1, wxEXPAND);

    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    pageSizer->Add(cols, 1, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(panel, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(panel, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    buttons->Add(new wxButton(panel, wxID_HELP, "Help"), 0, wxALL, 4);
    pageSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    panel->SetSizer(pageSizer);
    book->AddPage(panel, "General", true);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(book, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);

    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        const int32_t nId = e.GetId();
        if (nId >= IDC_OPT_NAME_PART && nId < IDC_OPT_NAME_PART + 15)
            m_Page.ClickNamePart(nId - IDC_OPT_NAME_PART, wxGetKeyState(WXK_SHIFT));
        else
            m_Page.SetCheck(nId + 40000, e.IsChecked());
        ShowModel();
    });
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) {
        const int32_t nId = e.GetId() + 40000;
        if (nId >= IDC_OPT_CURVE && nId <= IDC_OPT_MAP)
            m_Page.SetLayoutIndex(nId - IDC_OPT_CURVE);
        else if (nId >= IDC_OPT_LABEL_NAME && nId < IDC_OPT_LABEL_NAME + 5)
            m_Page.SetLabelIndex(nId - IDC_OPT_LABEL_NAME);
        else if (nId == IDC_OPT_HORIZONTAL || nId == IDC_OPT_VERTICAL)
            m_Page.SetOrientationIndex(nId - IDC_OPT_HORIZONTAL);
        else if (nId >= IDC_OPT_MARKER_NAME && nId < IDC_OPT_MARKER_NAME + 5)
            m_Page.SetMarkerIndex(nId - IDC_OPT_MARKER_NAME);
        ShowModel();
    });
    ShowModel();
}

void COptionsSheetWx::ShowModel()
{
    for (auto& [nId, b] : m_Checks) {
        b->Enable(m_Page.IsEnabled(nId));
        if (nId >= IDC_OPT_NAME_PART && nId < IDC_OPT_NAME_PART + 15)
            b->SetValue(m_Page.NameParts()[static_cast<size_t>(nId - IDC_OPT_NAME_PART)]);
        else
            b->SetValue(m_Page.IsChecked(nId));
    }
    for (auto& [nId, r] : m_Radios) {
        r->Enable(m_Page.IsEnabled(nId));
        int32_t nOn = -1;
        if (nId >= IDC_OPT_CURVE && nId <= IDC_OPT_MAP)
            nOn = IDC_OPT_CURVE + m_Page.LayoutIndex();
        else if (nId >= IDC_OPT_LABEL_NAME && nId < IDC_OPT_LABEL_NAME + 5)
            nOn = IDC_OPT_LABEL_NAME + m_Page.LabelIndex();
        else if (nId == IDC_OPT_HORIZONTAL || nId == IDC_OPT_VERTICAL)
            nOn = IDC_OPT_HORIZONTAL + m_Page.OrientationIndex();
        else
            nOn = IDC_OPT_MARKER_NAME + m_Page.MarkerIndex();
        if (nId == nOn)
            r->SetValue(true);
    }
}

bool RunViewerOptions(wxWindow* pParent, CViewerView& view)
{
    CSubView* sv = view.GetSubView();
    if (!sv || !sv->HasPlot())
        return false;
    const CPlot* plot = sv->GetFirstPlot();
    const int32_t nType = plot->GetType();
    const int32_t nDocType = view.GetDocument().GetDocType();
    CSubOpt& o = sv->GetSubOpt();
    const int32_t nLayoutBefore = o.Get_nPlotLayout();
    const bool bSamples = nDocType == PM_PREDEFINED && sv->HasSamplePlot();
    CGeneralOptionsModel page(nType);
    page.Initialize(o, bSamples, false, sv->AllowConnectionLine(), false, 0);
    COptionsSheetWx sheet(pParent, page);
    if (sheet.ShowModal() != wxID_OK)
        return false;
    CUserDefs* user = pAppCore ? pAppCore->GetCurUserDefs() : nullptr;
    if (ApplyViewerOptions(page, o, nLayoutBefore, user ? &user->GetViewerDefs() : nullptr))
        sv->ChangeLayout();
    view.InvalidatePane();
    view.GetDocument().SetModifiedState(2, true);
    return true;
}
