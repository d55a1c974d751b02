// The design plot's dialog below its top row: the response, the cube's three axes, what the
// corners show and the decimals of the means.

#include "plotdlgs/DesignPlotDlg.h"
#include "ui/plotdlgs/PlotSheetWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

// Adds three boxes to pSizer from top to bottom and returns true; for any template but 14002 it
// returns false before a control is made.
bool BuildDesignPlotPage(CPlotPageWnd& w, wxSizer* pSizer)
{
    if (w.GetModel().GetTemplate() != 14002)
        return false;
    const int gap = w.FromDIP(6);
    auto* response = w.Box(IDC_DP_RESPONSE_BOX, "Response");
    wxWindow* rp = response->GetStaticBox();
    response->Add(w.Combo(rp, IDC_DP_RESPONSE, 200), 0, wxALL | wxEXPAND, w.FromDIP(4));
    pSizer->Add(response, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);

    auto* axes = w.Box(IDC_DP_AXES_BOX, "Cube Axes");
    wxWindow* ap = axes->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, w.FromDIP(4), w.FromDIP(6));
    // The lists' column takes all the extra width, so the three lists stay equally wide and the
    // labels narrow.
    grid->AddGrowableCol(1);
    const struct {
        int32_t nId;
        const char* sLabel;
    } kAxes[] = {{IDC_DP_XAXIS, "X:"}, {IDC_DP_YAXIS, "Y:"}, {IDC_DP_ZAXIS, "Z:"}};
    // Each turn fills one row of the two-column grid, label first. The labels share id 0; only the
    // lists have ids of their own. A further axis would need just another entry in the table.
    for (const auto& a : kAxes) {
        grid->Add(w.Text(ap, 0, a.sLabel), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(w.Combo(ap, a.nId, 160), 1, wxEXPAND);
    }
    axes->Add(grid, 0, wxALL | wxEXPAND, w.FromDIP(4));
    pSizer->Add(axes, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);

    auto* show = w.Box(IDC_DP_SHOW_BOX, "Corners Show");
    wxWindow* sp = show->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* radios = new wxBoxSizer(wxVERTICAL);
    // The true starts the radio group, which the second button joins.
    radios->Add(w.Radio(sp, IDC_DP_MEANS, "Mean Response", true), 0, wxALL, w.FromDIP(2));
    radios->Add(w.Radio(sp, IDC_DP_RUNS, "Number of Runs", false), 0, wxALL, w.FromDIP(2));
    row->Add(radios, 0, wxRIGHT, w.FromDIP(12));
    // Label and edit are centred against the height of both stacked radio buttons, so they belong
    // visually to neither.
    row->Add(w.Text(sp, IDC_DP_DECIMALS_LABEL, "Decimals:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
             w.FromDIP(4));
    row->Add(w.NumEdit(sp, IDC_DP_DECIMALS, 40), 0, wxALIGN_CENTER_VERTICAL);
    show->Add(row, 0, wxALL, w.FromDIP(4));
    pSizer->Add(show, 0, wxALL | wxEXPAND, gap);
    return true;
}
