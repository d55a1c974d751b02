// The layout of the important-variables dialogs: the two plots named, the Y variable by number or
// name, the components, and the three-way X-variable mode.

#include "plotdlgs/ImportanceDlg.h"
#include "ui/plotdlgs/PlotSheetWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

// Serves two templates with one layout: 14030 gets the plot names, the Y variable and the
// components, 14060 the mode box as well. Any other number returns false with pSizer untouched.
bool BuildImportancePage(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int32_t n = w.GetModel().GetTemplate();
    if (n != 14030 && n != 14060)
        return false;
    const int gap = w.FromDIP(6);
    auto* plot = w.Box(0, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    plot->Add(w.Text(pp, IDC_IMP_REGCOEF_LABEL, "Regression Coefficients"), 0, wxALL, w.FromDIP(3));
    plot->Add(w.Text(pp, IDC_IMP_LOADWT_LABEL, "Loading Weights"), 0, wxALL, w.FromDIP(3));
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* yvar = w.Box(0, "Y-variable");
    wxWindow* yp = yvar->GetStaticBox();
    auto* yrow = new wxBoxSizer(wxHORIZONTAL);
    // The number edit keeps its width while the list beside it, with proportion 1, takes the rest
    // of the row.
    yrow->Add(w.NumEdit(yp, IDC_IMP_YVAR, 40), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
    yrow->Add(w.Combo(yp, IDC_IMP_YCOMBO, 110), 1, wxALIGN_CENTER_VERTICAL);
    yvar->Add(yrow, 0, wxALL | wxEXPAND, w.FromDIP(3));
    left->Add(yvar, 0, wxEXPAND | wxBOTTOM, gap);
    auto* comp = w.Box(0, "Components");
    wxWindow* cp = comp->GetStaticBox();
    // The text starts empty; wxEXPAND gives it the width of the box rather than that of its own
    // words.
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    comp->Add(w.NumEdit(cp, IDC_IMP_COMPONENTS, 50), 0, wxALL, w.FromDIP(3));
    left->Add(comp, 0, wxEXPAND);
    // The left column takes the spare width; with 14030 it is the only one and fills the row.
    row->Add(left, 1, wxEXPAND);
    if (n == 14060) {
        auto* mode = w.Box(IDC_IMP_MODE_BOX, "X-Variable Mode");
        wxWindow* mp = mode->GetStaticBox();
        mode->Add(w.Radio(mp, IDC_IMP_PRIMARY, "Primary", true), 0, wxALL, w.FromDIP(2));
        mode->Add(w.Radio(mp, IDC_IMP_SECONDARY, "Secondary", false), 0, wxALL, w.FromDIP(2));
        // wxALIGN_TOP leaves the mode box at its own height instead of stretching it to that of
        // the two boxes on the left.
        row->Add(mode, 0, wxLEFT | wxALIGN_TOP, gap);
    }
    pSizer->Add(row, 0, wxALL | wxEXPAND, gap);
    return true;
}
