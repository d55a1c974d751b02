// The layouts of the prediction pages and the classification dialog below their preview and
// buttons.

#include "plotdlgs/PredictionDlgs.h"
#include "ui/plotdlgs/PlotSheetWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

/// A number edit with arrows and the list of names it picks from.
wxSizer* NumberAndList(CPlotPageWnd& w, wxWindow* p, int32_t nEdit, int32_t nList)
{
    // The sizer that a row is added to owns it, so nothing here deletes the new sizers, and the
    // caller must add the returned row to one. FromDIP turns gaps given in DPI-independent units
    // into pixels of the window's display.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(w.NumEdit(p, nEdit, 44), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
    // Proportion 1 gives the list the spare width, while the edit keeps its own.
    row->Add(w.Combo(p, nList, 150), 1, wxALIGN_CENTER_VERTICAL);
    return row;
}

// The box id decides whether the page can hide the edit and the list together: 0 gives a box that
// stays, another id one the page may hide. The controls get the static box, not the page, as their
// parent, as wxWidgets expects for the contents of a wxStaticBoxSizer.
wxStaticBoxSizer* ListBox(CPlotPageWnd& w, int32_t nBoxId, const char* sCaption, int32_t nEdit, int32_t nList)
{
    auto* box = w.Box(nBoxId, sCaption);
    box->Add(NumberAndList(w, box->GetStaticBox(), nEdit, nList), 0, wxALL | wxEXPAND, w.FromDIP(4));
    return box;
}

void Predicted(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* plot = w.Box(0, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    plot->Add(w.Radio(pp, IDC_PP_DEVIATION, "Predicted with Deviation", true), 0, wxALL, w.FromDIP(2));
    plot->Add(w.Radio(pp, IDC_PP_REFERENCE, "Predicted vs Reference", false), 0, wxALL, w.FromDIP(2));
    plot->Add(w.Check(pp, IDC_PP_TABLE, "Include Table"), 0, wxALL, w.FromDIP(2));
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    pSizer->Add(ListBox(w, 0, "Y-variable", IDC_PP_YVAR, IDC_PP_YLIST), 0,
                wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    auto* comp = w.Box(IDC_PP_COMP_BOX, "Components");
    wxWindow* cp = comp->GetStaticBox();
    // Created empty: the text has a control id, so its words come from the page's state.
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    auto* edit = new wxBoxSizer(wxHORIZONTAL);
    // The arrows have an id of their own here, so the page can hide them, which turns the edit
    // from one number into a set text.
    edit->Add(w.NumEdit(cp, IDC_PP_COMPONENTS, 90, IDC_PP_UPDOWN), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL,
              w.FromDIP(8));
    edit->Add(w.Button(cp, IDC_PP_ALL, "All"), 0, wxALIGN_CENTER_VERTICAL);
    comp->Add(edit, 0, wxALL, w.FromDIP(4));
    pSizer->Add(comp, 0, wxALL | wxEXPAND, gap);
}

// Serves two templates: b3D adds the plot type, the variable mode and the two X-variable boxes,
// and the rest is common to both.
void Residuals(CPlotPageWnd& w, wxSizer* pSizer, bool b3D)
{
    const int gap = w.FromDIP(6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* plot = w.Box(0, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    plot->Add(w.Radio(pp, IDC_PR_RESIDUALS, "Sample Residuals", true), 0, wxALL, w.FromDIP(2));
    plot->Add(w.Radio(pp, IDC_PR_LEVERAGE, "Leverage", false), 0, wxALL, w.FromDIP(2));
    // With b3D false this is the row's one item, and proportion 1 stretches it over the width.
    row->Add(plot, 1, wxRIGHT | wxEXPAND, gap);
    if (b3D) {
        auto* type = w.Box(0, "Plot Type");
        wxWindow* tp = type->GetStaticBox();
        type->Add(w.Radio(tp, IDC_PR3_LINE, "Line", true), 0, wxALL, w.FromDIP(2));
        type->Add(w.Radio(tp, IDC_PR3_MATRIX, "Matrix", false), 0, wxALL, w.FromDIP(2));
        row->Add(type, 0, wxRIGHT | wxEXPAND, gap);
        auto* mode = w.Box(IDC_PR3_MODE_BOX, "X-Variable Mode");
        wxWindow* mp = mode->GetStaticBox();
        mode->Add(w.Radio(mp, IDC_PR3_PRIMARY, "Primary X", true), 0, wxALL, w.FromDIP(2));
        mode->Add(w.Radio(mp, IDC_PR3_SECONDARY, "Secondary X", false), 0, wxALL, w.FromDIP(2));
        row->Add(mode, 0, wxEXPAND);
    }
    pSizer->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    pSizer->Add(ListBox(w, IDC_PR_SAM_BOX, "Sample", IDC_PR_SAMPLE, IDC_PR_SAMLIST), 0,
                wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    if (b3D) {
        // The two fixed-variable boxes share one place; the page shows one of them.
        pSizer->Add(ListBox(w, IDC_PR3_PRI_BOX, "Primary X-variable", IDC_PR3_PRIX, IDC_PR3_PRILIST), 0,
                    wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
        // Both boxes are created and stacked. A sizer leaves no room for a hidden item, so
        // whichever box is shown takes the same place; this is why each needs a box id of its own.
        pSizer->Add(ListBox(w, IDC_PR3_SEC_BOX, "Secondary X-Variable", IDC_PR3_SECX, IDC_PR3_SECLIST), 0,
                    wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    }
    auto* comp = w.Box(0, "Components");
    wxWindow* cp = comp->GetStaticBox();
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    auto* edit = new wxBoxSizer(wxHORIZONTAL);
    // A plain edit without arrows, unlike the one in Predicted.
    edit->Add(w.Edit(cp, IDC_PR_COMPONENTS, 90), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(8));
    edit->Add(w.Button(cp, IDC_PR_ALL, "All"), 0, wxALIGN_CENTER_VERTICAL);
    comp->Add(edit, 0, wxALL, w.FromDIP(4));
    pSizer->Add(comp, 0, wxALL | wxEXPAND, gap);
}

// kLabels, kClassifRadio and the loop bound go together: entry i is the label of the radio with id
// kClassifRadio(i). A new choice needs all three changed, and the split at 4 looked at again.
void Classification(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    static const char* const kLabels[] = {"Coomans",        "Si vs Hi",
                                          "Si/S0 vs Hi",    "Classification Table",
                                          "Model Distance", "Discrimination Power",
                                          "Modeling Power"};
    // One radio group of seven: the first four on the left, the others on the right.
    auto* plot = w.Box(0, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    auto* cols = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    // Creating the seven in index order under one parent keeps them in sequence for the group and
    // the tab order; the column sizers set just their position. For i = 4, "Model Distance" comes
    // at the top of the right column.
    for (int32_t i = 0; i < 7; ++i)
        (i < 4 ? left : right)
            ->Add(w.Radio(pp, kClassifRadio(i), kLabels[i], i == 0), 0, wxALL, w.FromDIP(2));
    cols->Add(left, 1, wxRIGHT, gap);
    cols->Add(right, 1);
    plot->Add(cols, 0, wxEXPAND);
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    auto* model = w.Box(IDC_CL_MODEL_BOX, "Model");
    wxWindow* mp = model->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, w.FromDIP(4), w.FromDIP(8));
    grid->Add(w.Text(mp, IDC_CL_LABEL1, "Data From Model:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(w.Combo(mp, IDC_CL_MODEL1, 170));
    grid->Add(w.Text(mp, IDC_CL_LABEL2, "Projected Onto Model:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(w.Combo(mp, IDC_CL_MODEL2, 170));
    model->Add(grid, 0, wxALL, w.FromDIP(4));
    pSizer->Add(model, 0, wxALL | wxEXPAND, gap);
}

} // namespace

// False means that nothing was added to pSizer, so the caller is free to try another builder on
// the same sizer.
bool BuildPredictionPage(CPlotPageWnd& w, wxSizer* pSizer)
{
    switch (w.GetModel().GetTemplate()) {
    case 14035:
        Predicted(w, pSizer);
        return true;
    case 14036:
    case 14066:
        Residuals(w, pSizer, w.GetModel().GetTemplate() == 14066);
        return true;
    case 14040:
        Classification(w, pSizer);
        return true;
    default:
        return false;
    }
}
