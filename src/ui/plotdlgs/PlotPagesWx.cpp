// The layouts of the plot pages below their preview and buttons: boxes of controls in sizers, by
// the page's template.

#include "plotdlgs/LeverageDlg.h"
#include "plotdlgs/LoadingsPages.h"
#include "plotdlgs/PcaOverviewDlg.h"
#include "plotdlgs/ScoresPages.h"
#include "ui/plotdlgs/PlotSheetWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// Passes id 0, so the box is not entered in the page's control map and the model can neither hide
// nor rename it. A section that has to be switched by the model calls w.Box with an id instead, as
// Leverage does.
wxStaticBoxSizer* Box(CPlotPageWnd& w, const char* sCaption)
{
    return w.Box(0, sCaption);
}

/// "Samples" with Calibration and Validation.
wxStaticBoxSizer* SamplesBox(CPlotPageWnd& w, int32_t nBoxId = 0)
{
    // With the default id 0 the box is fixed; Leverage passes an id so that the whole box can
    // follow the model's visibility.
    auto* box = w.Box(nBoxId, "Samples");
    // The controls are children of the static box and not of the page, which is how wxWidgets
    // wants the contents of a static box sizer parented.
    wxWindow* p = box->GetStaticBox();
    box->Add(w.Check(p, PLOT_IDC_CALIBRATION, "Calibration"), 0, wxALL, w.FromDIP(3));
    box->Add(w.Check(p, PLOT_IDC_VALIDATION, "Validation"), 0, wxALL, w.FromDIP(3));
    return box;
}

/// "Plot no.:" with the plot numbers, then the rows "Vector 1:" and "Vector 2:" of edits.
wxSizer* VectorGrid(CPlotPageWnd& w, wxWindow* cp, size_t n)
{
    // One column for the row labels and one per plot, filled row by row, so the order of the Add
    // calls is the layout. With n = 4 there are 5 columns and 3 rows, 15 cells in all; a cell left
    // out would shift everything after it.
    auto* grid = new wxFlexGridSizer(static_cast<int>(n) + 1, w.FromDIP(4), w.FromDIP(6));
    grid->Add(new wxStaticText(cp, wxID_ANY, "Plot no.:"), 0, wxALIGN_CENTER_VERTICAL);
    for (size_t i = 0; i < n; ++i)
        grid->Add(new wxStaticText(cp, wxID_ANY, std::to_string(i + 1)), 0, wxALIGN_CENTER_HORIZONTAL);
    grid->Add(new wxStaticText(cp, wxID_ANY, "Vector 1:"), 0, wxALIGN_CENTER_VERTICAL);
    // The index runs to n - 1, so n must not exceed the length of the id tables; the callers pass
    // 2 or 4. Four plots get narrower edits (34 instead of 48) to limit the width of the row.
    for (size_t i = 0; i < n; ++i)
        grid->Add(w.NumEdit(cp, kScatterVec1Ids[i], n == 2 ? 48 : 34));
    grid->Add(new wxStaticText(cp, wxID_ANY, "Vector 2:"), 0, wxALIGN_CENTER_VERTICAL);
    for (size_t i = 0; i < n; ++i)
        grid->Add(w.NumEdit(cp, kScatterVec2Ids[i], n == 2 ? 48 : 34));
    return grid;
}

// Plot Type goes across the top, with Components and Samples side by side below it. All three
// vector rows are built whatever the plot type; which of them show is decided later by the control
// states that SyncControl copies from the model.
void ScoresGeneral(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* type = Box(w, "Plot Type");
    wxWindow* tp = type->GetStaticBox();
    // The first radio button opens the group and the next two join it, so "Line" has to be created
    // first.
    type->Add(w.Radio(tp, IDC_SCORES_LINE, "Line", true), 0, wxALL, w.FromDIP(2));
    type->Add(w.Radio(tp, IDC_SCORES_2D, "2D Scatter", false), 0, wxALL, w.FromDIP(2));
    type->Add(w.Radio(tp, IDC_SCORES_3D, "3D Scatter", false), 0, wxALL, w.FromDIP(2));
    pSizer->Add(type, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* comp = Box(w, "Components");
    wxWindow* cp = comp->GetStaticBox();
    // Starts empty and is registered by id: SyncControl fills it in as soon as the model has a
    // text for it.
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    auto* grid = new wxFlexGridSizer(2, w.FromDIP(4), w.FromDIP(8));
    const struct {
        int32_t nLabel, nEdit;
        const char* text;
    } rows[] = {{IDC_SCORES_LABEL1, IDC_SCORES_VEC1, "Vector 1:"},
                {IDC_SCORES_LABEL2, IDC_SCORES_VEC2, "Vector 2:"},
                {IDC_SCORES_LABEL3, IDC_SCORES_VEC3, "Vector 3:"}};
    for (const auto& r : rows) {
        // The label is registered like the edit, so the model can hide or rename both parts of a
        // row.
        grid->Add(w.Text(cp, r.nLabel, r.text), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(w.NumEdit(cp, r.nEdit, 60));
    }
    comp->Add(grid, 0, wxALL, w.FromDIP(4));
    // Proportion 1 gives the Components box all the spare width, while Samples keeps its own size.
    row->Add(comp, 1, wxRIGHT | wxEXPAND, gap);
    row->Add(SamplesBox(w), 0, wxALIGN_BOTTOM);
    pSizer->Add(row, 0, wxALL | wxEXPAND, gap);
}

// The plot type is fixed here, so a plain text without an id stands where ScoresGeneral has radio
// buttons. n is the number of plots, 2 or 4, and is handed on to VectorGrid.
void ScoresScatter(CPlotPageWnd& w, wxSizer* pSizer, size_t n)
{
    const int gap = w.FromDIP(6);
    auto* type = Box(w, "Plot Type");
    type->Add(new wxStaticText(type->GetStaticBox(), wxID_ANY, "2D Scatter"), 0, wxALL, w.FromDIP(3));
    pSizer->Add(type, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* comp = Box(w, "Components");
    wxWindow* cp = comp->GetStaticBox();
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    comp->Add(VectorGrid(w, cp, n), 0, wxALL, w.FromDIP(4));
    row->Add(comp, 1, wxRIGHT | wxEXPAND, gap);
    row->Add(SamplesBox(w), 0, wxALIGN_BOTTOM);
    pSizer->Add(row, 0, wxALL | wxEXPAND, gap);
}

/// Plot Type and Components on the left, Samples at the bottom right: without components the
/// Samples box stands beside the Plot Type box.
void Leverage(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    // The three boxes of this page have ids, which lets SyncControl take a whole box out of the
    // layout with its contents and bring it back.
    auto* type = w.Box(IDC_LEV_PLOTTYPE_BOX, "Plot Type");
    wxWindow* tp = type->GetStaticBox();
    type->Add(w.Radio(tp, IDC_LEV_LINE, "Line", true), 0, wxALL, w.FromDIP(2));
    type->Add(w.Radio(tp, IDC_LEV_MATRIX, "Matrix", false), 0, wxALL, w.FromDIP(2));
    left->Add(type, 0, wxEXPAND | wxBOTTOM, gap);
    auto* comp = w.Box(IDC_LEV_COMP_BOX, "Components");
    wxWindow* cp = comp->GetStaticBox();
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    auto* edit = new wxBoxSizer(wxHORIZONTAL);
    // A plain edit and not a NumEdit: it has no arrows, and SyncControl sets no number range on
    // it.
    edit->Add(w.Edit(cp, IDC_LEV_COMPONENTS, 80), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(8));
    edit->Add(w.Button(cp, IDC_LEV_ALL, "All"), 0, wxALIGN_CENTER_VERTICAL);
    comp->Add(edit, 0, wxALL, w.FromDIP(4));
    // The left column holds both boxes, so when Components is hidden the row is only as high as
    // the boxes that remain.
    left->Add(comp, 0, wxEXPAND);
    row->Add(left, 1, wxRIGHT | wxEXPAND, gap);
    row->Add(SamplesBox(w, IDC_LEV_SAMPLES_BOX), 0, wxALIGN_BOTTOM);
    pSizer->Add(row, 0, wxALL | wxEXPAND, gap);
}

/// "Variables" with X, Y, X and Y.
wxStaticBoxSizer* VariablesBox(CPlotPageWnd& w)
{
    auto* box = Box(w, "Variables");
    wxWindow* p = box->GetStaticBox();
    // Each choice keeps clear of the frame on its right.
    const auto add = [&](int32_t nId, const char* sLabel, bool bFirst) {
        // The row sizer exists to hold the spacer next to the button; added straight to the
        // vertical box, the spacer would go below it.
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(w.Radio(p, nId, sLabel, bFirst), 0, wxALL, w.FromDIP(2));
        row->AddSpacer(w.FromDIP(6));
        box->Add(row, 0);
    };
    // Only X opens a radio group. The handler in CPlotPageWnd::Radio updates the buttons with the
    // same parent, so these three must share this box and no others may be put in it.
    add(IDC_LOAD_X, "X", true);
    add(IDC_LOAD_Y, "Y", false);
    add(IDC_LOAD_XY, "X and Y", false);
    return box;
}

// The plot type and vector controls reuse the ids of the scores page. Ids are looked up in the map
// of one page, so the two pages do not collide, but an id must stay unique within a page.
void LoadingsGeneral(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* type = Box(w, "Plot Type");
    wxWindow* tp = type->GetStaticBox();
    type->Add(w.Radio(tp, IDC_SCORES_LINE, "Line", true), 0, wxALL, w.FromDIP(2));
    type->Add(w.Radio(tp, IDC_SCORES_2D, "2D Scatter", false), 0, wxALL, w.FromDIP(2));
    type->Add(w.Radio(tp, IDC_SCORES_3D, "3D Scatter", false), 0, wxALL, w.FromDIP(2));
    row->Add(type, 1, wxRIGHT | wxEXPAND, gap);
    row->Add(VariablesBox(w), 0, wxEXPAND);
    pSizer->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);

    auto* comp = Box(w, "Components");
    wxWindow* cp = comp->GetStaticBox();
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    auto* grid = new wxFlexGridSizer(3, w.FromDIP(4), w.FromDIP(8));
    grid->Add(w.Text(cp, IDC_SCORES_LABEL1, "Vector 1:"), 0, wxALIGN_CENTER_VERTICAL);
    // The arrows get an id of their own here, so the model can hide them. SyncControl then also
    // lets the edit take commas, dashes and blanks, as a list such as "1,3-5" needs.
    grid->Add(w.NumEdit(cp, IDC_SCORES_VEC1, 60, IDC_LOAD_UPDOWN));
    grid->Add(w.Button(cp, IDC_LOAD_ALL, "All"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(w.Text(cp, IDC_SCORES_LABEL2, "Vector 2:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(w.NumEdit(cp, IDC_SCORES_VEC2, 60));
    // Fills the third cell of the row, where the first row has its button. Without it "Vector 3:"
    // would move up into this row.
    grid->AddSpacer(0);
    grid->Add(w.Text(cp, IDC_SCORES_LABEL3, "Vector 3:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(w.NumEdit(cp, IDC_SCORES_VEC3, 60));
    grid->AddSpacer(0);
    comp->Add(grid, 0, wxALL, w.FromDIP(4));
    pSizer->Add(comp, 0, wxALL | wxEXPAND, gap);
}

// Serves four templates: n is 2 or 4 plots, and bXVarMode puts one more box between Plot Type and
// Variables.
void LoadingsScatter(CPlotPageWnd& w, wxSizer* pSizer, size_t n, bool bXVarMode = false)
{
    const int gap = w.FromDIP(6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* type = Box(w, "Plot Type");
    type->Add(new wxStaticText(type->GetStaticBox(), wxID_ANY, "2D Scatter"), 0, wxALL, w.FromDIP(3));
    row->Add(type, 1, wxRIGHT | wxEXPAND, gap);
    if (bXVarMode) {
        // The three-way weights: of the primary or of the secondary X variables.
        auto* mode = w.Box(IDC_LOADWT_MODE_BOX, "X-Variable Mode");
        // A separate parent keeps this pair apart from the Variables choices, so picking one
        // leaves the other group's states alone.
        wxWindow* mp = mode->GetStaticBox();
        mode->Add(w.Radio(mp, IDC_LOADWT_PRIMARY, "Primary", true), 0, wxALL, w.FromDIP(2));
        mode->Add(w.Radio(mp, IDC_LOADWT_SECONDARY, "Secondary", false), 0, wxALL, w.FromDIP(2));
        row->Add(mode, 0, wxRIGHT | wxEXPAND, gap);
    }
    row->Add(VariablesBox(w), 0, wxEXPAND);
    pSizer->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    auto* comp = Box(w, "Components");
    wxWindow* cp = comp->GetStaticBox();
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    comp->Add(VectorGrid(w, cp, n), 0, wxALL, w.FromDIP(4));
    pSizer->Add(comp, 0, wxALL | wxEXPAND, gap);
}

/// The fixed layout in "Plot", the components of the scores and loadings and of the influence.
void PcaOverview(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* plot = Box(w, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    // Two columns filled row by row: Scores and Loadings above, Influence and Residual Variance
    // below.
    auto* quarters = new wxGridSizer(2, w.FromDIP(4), w.FromDIP(16));
    for (const char* s : {"Scores", "Loadings", "Influence", "Residual Variance"})
        quarters->Add(new wxStaticText(pp, wxID_ANY, s));
    plot->Add(quarters, 0, wxALL, w.FromDIP(4));
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    auto* comp = Box(w, "Components");
    wxWindow* cp = comp->GetStaticBox();
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    // This label and "Influence:" have ids and can be changed by the model; the two vector labels
    // below are fixed.
    comp->Add(w.Text(cp, IDC_OVIEW_SCRLD_LABEL, "Scores and Loadings:"), 0, wxALL, w.FromDIP(3));
    auto* grid = new wxFlexGridSizer(2, w.FromDIP(4), w.FromDIP(8));
    grid->Add(new wxStaticText(cp, wxID_ANY, "Vector 1:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(w.NumEdit(cp, IDC_OVIEW_VEC1, 60));
    grid->Add(new wxStaticText(cp, wxID_ANY, "Vector 2:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(w.NumEdit(cp, IDC_OVIEW_VEC2, 60));
    comp->Add(grid, 0, wxLEFT | wxRIGHT, w.FromDIP(12));
    auto* infl = new wxBoxSizer(wxHORIZONTAL);
    infl->Add(w.Text(cp, IDC_OVIEW_INFL_LABEL, "Influence:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
              w.FromDIP(8));
    infl->Add(w.NumEdit(cp, IDC_OVIEW_INFLUENCE, 60));
    comp->Add(infl, 0, wxALL, w.FromDIP(4));
    pSizer->Add(comp, 0, wxALL | wxEXPAND, gap);
}

} // namespace

// Adds the controls for the model's template to pSizer and tells whether a layout was found. The
// page constructor calls it before attaching itself to the model, so the builders set no states,
// and it ignores the result: a template nobody knows leaves the page with its top row alone.
bool BuildPlotPage(CPlotPageWnd& w, wxSizer* pSizer)
{
    switch (w.GetModel().GetTemplate()) {
    case 14003:
        ScoresGeneral(w, pSizer);
        return true;
    case 14004:
        ScoresScatter(w, pSizer, 2);
        return true;
    case 14005:
        ScoresScatter(w, pSizer, 4);
        return true;
    case 14015:
        Leverage(w, pSizer);
        return true;
    case 14006:
        LoadingsGeneral(w, pSizer);
        return true;
    case 14031:
        PcaOverview(w, pSizer);
        return true;
    case 14007:
        LoadingsScatter(w, pSizer, 2);
        return true;
    case 14008:
        LoadingsScatter(w, pSizer, 4);
        return true;
    case 14053:
        // The same layouts as 14007 and 14008 with the X-Variable Mode box added.
        LoadingsScatter(w, pSizer, 2, true);
        return true;
    case 14054:
        LoadingsScatter(w, pSizer, 4, true);
        return true;
    default:
        // The builders are asked in turn and the first one that returns true ends the search, so
        // at most one of them should claim a template.
        return BuildResultPage(w, pSizer) || BuildResidualPage(w, pSizer) || BuildVariancePage(w, pSizer) ||
               BuildBiPlotPage(w, pSizer) || BuildAnovaPage(w, pSizer) || BuildRegressionPage(w, pSizer) ||
               BuildImportancePage(w, pSizer) || BuildRespSurfPage(w, pSizer) ||
               BuildDesignPlotPage(w, pSizer);
    }
}
