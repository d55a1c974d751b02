// The layouts of the regression plot dialogs below their preview and buttons.

#include "plotdlgs/RegressionDlgs.h"
#include "ui/controls/ExtControls.h"
#include "ui/plotdlgs/PageBoxesWx.h"
#include "ui/plotdlgs/PlotSheetWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <utility>

namespace {

using plotbox::RadioBox;

/// A number with its arrows and its list of names in a titled box.
wxStaticBoxSizer* NumberBox(CPlotPageWnd& w, int32_t nBoxId, const char* sCaption, int32_t nEditId,
                            int32_t nListId)
{
    return plotbox::NumberBox(w, nBoxId, sCaption, nEditId, nListId, {44, true, 150, 4});
}

// The edit and list ids are fixed here and only the box id varies, so a page can hold one such box
// at most. The 3D coefficients page needs ids of its own for its Y variable and calls NumberBox
// directly instead.
wxStaticBoxSizer* YVarBox(CPlotPageWnd& w, int32_t nBoxId)
{
    return NumberBox(w, nBoxId, "Y-variable", IDC_REG_YVAR, IDC_REG_YLIST);
}

wxStaticBoxSizer* SamplesBox(CPlotPageWnd& w, int32_t nBoxId)
{
    return plotbox::SamplesBox(w, nBoxId, 3);
}

/// The components edit with its arrows and "All" in a titled box.
void ComponentsBox(CPlotPageWnd& w, wxSizer* pSizer, int32_t nBoxId, int32_t nEditId, int nWidth,
                   int32_t nArrowsId, int32_t nAllId)
{
    // The row's controls are made as children of the static box, not of the page, because
    // wxWidgets expects the windows in a wxStaticBoxSizer to have its box as parent. The same
    // holds for each GetStaticBox() call below.
    auto* comp = w.Box(nBoxId, "Components");
    comp->Add(plotbox::EditAllRow(w, comp->GetStaticBox(), nEditId, nWidth, nArrowsId, nAllId), 0, wxALL,
              w.FromDIP(4));
    pSizer->Add(comp, 0, wxALL | wxEXPAND, w.FromDIP(6));
}

/// The boxes below the plot choice of the predicted pages: the Y variable, then the components (the
/// suggested number above the entry) beside the Samples box.
struct SYCompSamplesIds {
    // Filled by position in the callers' braces: Y box, components box, Samples box. All three are
    // plain int32_t, so a changed order still compiles and gives the boxes each other's ids.
    int32_t nYBox, nCompBox, nSamplesBox;
};

// `entry` makes the component entry, the one part in which the two calling pages differ: one gives
// a lone number edit, the other an edit with "All". It is a plain function pointer, so a lambda
// passed here can't capture; it gets the page and the parent window as arguments.
void YComponentsSamples(CPlotPageWnd& w, wxSizer* pSizer, const SYCompSamplesIds& ids,
                        wxSizer* (*entry)(CPlotPageWnd&, wxWindow*))
{
    const int gap = w.FromDIP(6);
    pSizer->Add(YVarBox(w, ids.nYBox), 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* comp = w.Box(ids.nCompBox, "Components");
    wxWindow* cp = comp->GetStaticBox();
    // The text is created empty, so wxEXPAND gives it the width of the box rather than that of its
    // empty label.
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    comp->Add(entry(w, cp), 0, wxALL, w.FromDIP(4));
    // Proportion 1 hands the spare width of the row to the components box, while the Samples box
    // keeps its own width. The Samples box is also the one aligned to the bottom of the row, and
    // the components box fills the row's height.
    row->Add(comp, 1, wxRIGHT | wxEXPAND, gap);
    row->Add(SamplesBox(w, ids.nSamplesBox), 0, wxALIGN_BOTTOM);
    pSizer->Add(row, 0, wxALL | wxEXPAND, gap);
}

/// The coefficient kind (weighted or raw) beside the plot type (line or matrix).
struct SCoefKinds {
    // Also filled by position: the plot box and its two radios, then the type box and its two
    // radios.
    int32_t nPlotBox, nWeighted, nRaw, nTypeBox, nLine, nMatrix;
};

void CoefKindsRow(CPlotPageWnd& w, wxSizer* pSizer, const SCoefKinds& k)
{
    const int gap = w.FromDIP(6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(RadioBox(w, k.nPlotBox, "Plot",
                      {{k.nWeighted, "Weighted coefficients (BW)"}, {k.nRaw, "Raw coefficients (B)"}}, 2),
             1, wxRIGHT | wxEXPAND, gap);
    row->Add(RadioBox(w, k.nTypeBox, "Plot Type", {{k.nLine, "Line"}, {k.nMatrix, "Matrix"}}, 2), 0,
             wxEXPAND);
    // There is no wxTOP border here, so the row starts right at the top of the layout; the box
    // added after it brings its own gap through wxTOP.
    pSizer->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
}

/// A label and a number edit with arrows in a grid.
void LabelledNum(CPlotPageWnd& w, wxWindow* p, wxFlexGridSizer* grid, const char* sLabel, int32_t nId)
{
    // Each call fills two cells, the label and then the edit, so the grid needs an even number of
    // columns. With 2 columns the pairs stand below each other; with 4, as in RegressionOutliers,
    // two pairs share a row.
    grid->Add(new wxStaticText(p, wxID_ANY, sLabel), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(w.NumEdit(p, nId, 50));
}

// Serves two templates. `b3D` swaps "Loadings" for "Loading Weights" in one caption and adds the
// choice between primary and secondary X; all else is the same for both.
void RegressionOverview(CPlotPageWnd& w, wxSizer* pSizer, bool b3D)
{
    const int gap = w.FromDIP(6);
    auto* plot = w.Box(0, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    // The grid has two columns and fills row by row, so the four texts form a 2 x 2 picture of the
    // plots: Scores and Loadings above, variance and predictions below.
    auto* quarters = new wxGridSizer(2, w.FromDIP(4), w.FromDIP(16));
    // The first two texts are made through the page with an id, so they can be addressed later.
    // The other two are plain labels with wxID_ANY.
    quarters->Add(w.Text(pp, IDC_ROV_PANE1, "Scores"));
    quarters->Add(w.Text(pp, IDC_ROV_PANE2, "Loadings"));
    quarters->Add(new wxStaticText(pp, wxID_ANY, "Residual Y Validation Variance"));
    quarters->Add(new wxStaticText(pp, wxID_ANY, "Predicted vs Measured"));
    plot->Add(quarters, 0, wxALL, w.FromDIP(4));
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    // Box id 0 is shared by several boxes on this page, so it can't single one out. A box that
    // must be found by id needs one of its own, as the components box has.
    pSizer->Add(YVarBox(w, 0), 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* comp = w.Box(IDC_ROV_COMP_BOX, "Components");
    wxWindow* cp = comp->GetStaticBox();
    comp->Add(new wxStaticText(cp, wxID_ANY, b3D ? "Scores and Loading Weights:" : "Scores and Loadings:"), 0,
              wxALL, w.FromDIP(3));
    auto* grid = new wxFlexGridSizer(2, w.FromDIP(4), w.FromDIP(8));
    LabelledNum(w, cp, grid, "Vector 1:", IDC_ROV_VEC1);
    LabelledNum(w, cp, grid, "Vector 2:", IDC_ROV_VEC2);
    comp->Add(grid, 0, wxLEFT | wxRIGHT, w.FromDIP(12));
    comp->Add(new wxStaticText(cp, wxID_ANY, "Predicted vs Measured:"), 0, wxALL, w.FromDIP(3));
    comp->Add(w.NumEdit(cp, IDC_ROV_PVSM, 50), 0, wxLEFT | wxRIGHT | wxBOTTOM, w.FromDIP(12));
    // With proportion 1 the components box takes the whole row when the X-variables box is left
    // out, and what remains beside that box when it is there.
    row->Add(comp, 1, wxEXPAND);
    if (b3D) {
        auto* xv = w.Box(0, "X-variables");
        wxWindow* xp = xv->GetStaticBox();
        xv->Add(w.Radio(xp, IDC_ROV_PRIMARY, "Primary X", true), 0, wxALL, w.FromDIP(2));
        xv->Add(w.Radio(xp, IDC_ROV_SECONDARY, "Secondary X", false), 0, wxALL, w.FromDIP(2));
        row->Add(xv, 0, wxLEFT | wxALIGN_TOP, gap);
    }
    pSizer->Add(row, 0, wxALL | wxEXPAND, gap);
}

// The stack from top to bottom is the kinds row, the statistics checks, the Y variable and the
// components. This order of the Add calls is the order on screen.
void RegressionCoefficients(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    CoefKindsRow(w, pSizer,
                 {IDC_RC_PLOT_BOX, IDC_RC_WEIGHTED, IDC_RC_RAW, IDC_RC_TYPE_BOX, IDC_RC_LINE, IDC_RC_MATRIX});

    auto* stat = w.Box(IDC_RC_STAT_BOX, "Plot");
    wxWindow* sp = stat->GetStaticBox();
    stat->Add(w.Text(sp, IDC_RC_COEF_LABEL, "Regression Coefficients"), 0, wxALL, w.FromDIP(3));
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    checks->Add(w.Check(sp, IDC_RC_TVALUES, "t-Values"), 0, wxALL, w.FromDIP(3));
    checks->Add(w.Check(sp, IDC_RC_PVALUES, "p-Values"), 0, wxALL, w.FromDIP(3));
    checks->Add(w.Check(sp, IDC_RC_STDERR, "Standard Error"), 0, wxALL, w.FromDIP(3));
    stat->Add(checks, 0);
    pSizer->Add(stat, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);

    pSizer->Add(YVarBox(w, IDC_RC_YVAR_BOX), 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    ComponentsBox(w, pSizer, IDC_RC_COMP_BOX, IDC_RC_COMPONENTS, 90, IDC_RC_UPDOWN, IDC_RC_ALL);
}

void RegressionCoefficients3D(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    // The type box gets id 0 here, where the plain coefficients page gives it a real one, so this
    // page can't address that box by id.
    CoefKindsRow(w, pSizer,
                 {IDC_RC3_PLOT_BOX, IDC_RC3_WEIGHTED, IDC_RC3_RAW, 0, IDC_RC3_LINE, IDC_RC3_MATRIX});
    // The line's axis and the matrix's slice share one box; the page shows one group of them.
    auto* xv = w.Box(IDC_RC3_XVARS_BOX, "X-variables");
    wxWindow* xp = xv->GetStaticBox();
    xv->Add(w.Radio(xp, IDC_RC3_LINE_PRI, "Primary X", true), 0, wxALL, w.FromDIP(2));
    xv->Add(w.Radio(xp, IDC_RC3_LINE_SEC, "Secondary X", false), 0, wxALL, w.FromDIP(2));
    // The last argument is true again here, as on "Primary X" above, because this radio is the
    // first of the second group. The five radios have the same static box as parent, so the parent
    // does not tell the two groups apart.
    xv->Add(w.Radio(xp, IDC_RC3_PRI_SEC, "Primary X Vs Secondary X ", true), 0, wxALL, w.FromDIP(2));
    xv->Add(w.Radio(xp, IDC_RC3_PRI_Y, "Primary X Vs Y-Vars", false), 0, wxALL, w.FromDIP(2));
    xv->Add(w.Radio(xp, IDC_RC3_SEC_Y, "Secondary X Vs Y-Vars", false), 0, wxALL, w.FromDIP(2));
    pSizer->Add(xv, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    // One row for each number box, in screen order. The fields are box, edit, list and caption,
    // which differs from NumberBox's parameter order, where the caption comes second; the loop
    // below puts them in place.
    const struct {
        int32_t nBox, nEdit, nList;
        const char* sCaption;
    } groups[] = {{IDC_RC3_Y_BOX, IDC_RC3_YVAR, IDC_RC3_YLIST, "Y-variable"},
                  {IDC_RC3_PRI_BOX, IDC_RC3_PRIX, IDC_RC3_PRILIST, "Primary X-variable"},
                  {IDC_RC3_SEC_BOX, IDC_RC3_SECX, IDC_RC3_SECLIST, "Secondary X-variable"}};
    for (const auto& g : groups)
        pSizer->Add(NumberBox(w, g.nBox, g.sCaption, g.nEdit, g.nList), 0,
                    wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    // The layout is that of the plain coefficients page, with ids of its own and a narrower edit,
    // 60 instead of 90.
    ComponentsBox(w, pSizer, IDC_RC3_COMP_BOX, IDC_RC3_COMPONENTS, 60, IDC_RC3_UPDOWN, IDC_RC3_ALL);
}

void PredictedVsMeasured(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* type =
        RadioBox(w, IDC_PVM_TYPE_BOX, "Plot Type",
                 {{IDC_PVM_VS, "Predicted vs Measured"}, {IDC_PVM_AND, "Predicted and Measured"}}, 2);
    // RadioBox returns its sizer, so the check can be added below the two radios in the same box,
    // with that box as parent.
    type->Add(w.Check(type->GetStaticBox(), IDC_PVM_TABLE, "Include Table"), 0, wxALL, w.FromDIP(2));
    pSizer->Add(type, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    // Without components the Samples box stands beside the Y-variable box's row.
    YComponentsSamples(
        w, pSizer, {IDC_PVM_YVAR_BOX, IDC_PVM_COMP_BOX, IDC_PVM_SAMPLES_BOX},
        [](CPlotPageWnd& p, wxWindow* parent) { return p.NumEdit(parent, IDC_PVM_COMPONENTS, 50); });
}

// The two plots are named as texts, since there is nothing to choose between them. The coefficient
// text has an id and the other has none.
void RegressionAndPrediction(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* plot = w.Box(IDC_RP_PLOT_BOX, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    plot->Add(new wxStaticText(pp, wxID_ANY, "Predicted vs Measured"), 0, wxALL, w.FromDIP(3));
    plot->Add(w.Text(pp, IDC_RP_COEF_LABEL, "Regression Coefficients (BW)"), 0, wxALL, w.FromDIP(3));
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    checks->Add(w.Check(pp, IDC_RP_TVALUES, "t-Values"), 0, wxALL, w.FromDIP(3));
    checks->Add(w.Check(pp, IDC_RP_PVALUES, "p-Values"), 0, wxALL, w.FromDIP(3));
    plot->Add(checks, 0);
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    YComponentsSamples(w, pSizer, {IDC_RP_YVAR_BOX, IDC_RP_COMP_BOX, IDC_RP_SAMPLES_BOX},
                       [](CPlotPageWnd& p, wxWindow* parent) {
                           // The arrows id is 0, so this edit comes without up-down arrows.
                           // `parent` is the static box of the components, which
                           // YComponentsSamples has just made.
                           return plotbox::EditAllRow(p, parent, IDC_RP_COMPONENTS, 80, 0, IDC_RP_ALL);
                       });
}

void RegressionOutliers(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* plot = w.Box(0, "Plot");
    plot->Add(new wxStaticText(plot->GetStaticBox(), wxID_ANY, "X-Y Relation Outliers"), 0, wxALL,
              w.FromDIP(3));
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    auto* comp = w.Box(0, "Components");
    wxWindow* cp = comp->GetStaticBox();
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    // The three radios stand in a column on the left, the four numbers in a grid to their right,
    // centred on the height of the row.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* radios = new wxBoxSizer(wxVERTICAL);
    radios->Add(w.Radio(cp, IDC_RO_SINGLE, "Single", true), 0, wxALL, w.FromDIP(2));
    radios->Add(w.Radio(cp, IDC_RO_DOUBLE, "Double", false), 0, wxALL, w.FromDIP(2));
    radios->Add(w.Radio(cp, IDC_RO_QUAD, "Quadruple", false), 0, wxALL, w.FromDIP(2));
    row->Add(radios, 0, wxRIGHT, w.FromDIP(16));
    // Four columns hold two label and edit pairs per row: "1:" and "2:" come first, "3:" and "4:"
    // below them.
    auto* grid = new wxFlexGridSizer(4, w.FromDIP(4), w.FromDIP(8));
    const char* labels[] = {"1:", "2:", "3:", "4:"};
    // The index runs over `labels` and kRegOutEditIds together, so the two must stay in the same
    // order and have at least four entries each.
    for (size_t i = 0; i < 4; ++i) {
        // The edit has to exist before FindControl can look it up by its id, so this call must
        // stay ahead of the SetBlankWhenDisabled step. If the control found is no CExtEdit, the
        // cast gives null and the step is skipped.
        LabelledNum(w, cp, grid, labels[i], kRegOutEditIds[i]);
        // A disabled component edit shows nothing and keeps its number.
        if (auto* e = dynamic_cast<CExtEdit*>(w.FindControl(kRegOutEditIds[i])))
            e->SetBlankWhenDisabled(true);
    }
    row->Add(grid, 0, wxALIGN_CENTER_VERTICAL);
    comp->Add(row, 0, wxALL, w.FromDIP(4));
    pSizer->Add(comp, 0, wxALL | wxEXPAND, gap);
}

// Built like the regression overview, but with two vectors for the scores and a single component
// number shared by the influence and residual variance plots.
void SampleOutliers(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* plot = w.Box(0, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    auto* quarters = new wxGridSizer(2, w.FromDIP(4), w.FromDIP(16));
    quarters->Add(new wxStaticText(pp, wxID_ANY, "Scores"));
    quarters->Add(new wxStaticText(pp, wxID_ANY, "Influence"));
    quarters->Add(new wxStaticText(pp, wxID_ANY, "Average X-residual Sample Variance"));
    // Of the four plot names, this is the one with an id; the three others are fixed labels.
    quarters->Add(w.Text(pp, IDC_SO_YRESID_LABEL, "Average Y-residual Sample Variance"));
    plot->Add(quarters, 0, wxALL, w.FromDIP(4));
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    auto* comp = w.Box(0, "Components");
    wxWindow* cp = comp->GetStaticBox();
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    comp->Add(new wxStaticText(cp, wxID_ANY, "Scores"), 0, wxALL, w.FromDIP(3));
    auto* grid = new wxFlexGridSizer(2, w.FromDIP(4), w.FromDIP(8));
    LabelledNum(w, cp, grid, "Vector 1:", IDC_SO_VEC1);
    LabelledNum(w, cp, grid, "Vector 2:", IDC_SO_VEC2);
    comp->Add(grid, 0, wxLEFT | wxRIGHT, w.FromDIP(12));
    comp->Add(new wxStaticText(cp, wxID_ANY, "Influence and Residual Sample Variance:"), 0, wxALL,
              w.FromDIP(3));
    comp->Add(w.NumEdit(cp, IDC_SO_INFLUENCE, 50), 0, wxLEFT | wxRIGHT | wxBOTTOM, w.FromDIP(12));
    pSizer->Add(comp, 0, wxALL | wxEXPAND, gap);
}

} // namespace

// Returns true once a layout has been put into `pSizer`. A template that is not in the table goes
// on to BuildPredictionPage, whose answer is passed back unchanged, so false means that neither
// function knew the page.
bool BuildRegressionPage(CPlotPageWnd& w, wxSizer* pSizer)
{
    using FLayout = void (*)(CPlotPageWnd&, wxSizer*);
    // The table holds plain function pointers of one signature. RegressionOverview takes a third
    // argument, so two captureless lambdas wrap it and fix `b3D`; the other layouts fit as they
    // are. A new page needs a layout function and a row here.
    static const std::pair<int32_t, FLayout> kLayouts[] = {
        {14028, [](CPlotPageWnd& p, wxSizer* s) { RegressionOverview(p, s, false); }},
        {14052, [](CPlotPageWnd& p, wxSizer* s) { RegressionOverview(p, s, true); }},
        {14017, RegressionCoefficients},
        {14058, RegressionCoefficients3D},
        {14016, PredictedVsMeasured},
        {14026, RegressionAndPrediction},
        {14024, RegressionOutliers},
        {14029, SampleOutliers}};
    // A linear search that stops at the first match. Template 14052, for example, fails on the
    // first row, matches the second, runs RegressionOverview with `b3D` true and returns true. A
    // number listed twice would never reach its second row.
    for (const auto& [nTemplate, layout] : kLayouts)
        if (nTemplate == w.GetModel().GetTemplate()) {
            layout(w, pSizer);
            return true;
        }
    // Nothing has been added to the sizer at this point, so the prediction layouts start from the
    // same state as the ones above.
    return BuildPredictionPage(w, pSizer);
}
