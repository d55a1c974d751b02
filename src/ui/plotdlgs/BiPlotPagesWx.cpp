// The layouts of the scores-and-loadings pages (the plots named, the components of the vectors,
// the samples, loadings and loadings mode) and of the analysis-of-variance dialog.

#include "plotdlgs/AnovaDlg.h"
#include "plotdlgs/BiPlotPages.h"
#include "plotdlgs/ScoresPages.h"
#include "ui/plotdlgs/PlotSheetWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// Builds the page from top to bottom: the plot box, then a row with the components on the left and
// a right-hand column whose boxes depend on the two inputs. The page's kind decides how the plots
// are named and whether samples and loadings can be chosen; bWeights changes the wording and adds
// the mode box, whatever the kind.
void BiPlot(CPlotPageWnd& w, wxSizer* pSizer, CScrLdPage& page, bool bWeights)
{
    // Distances go through FromDIP so that they grow with the display scaling: on Windows at 150 %
    // the 6 becomes 9 pixels.
    const int gap = w.FromDIP(6);
    const CScrLdPage::EKind eKind = page.GetKind();
    const char* sLoad = bWeights ? "Loading Weights" : "Loadings";
    auto* plot = w.Box(0, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    // The bi-plot is one plot and gets one phrase; with bWeights it reads "Bi-plot (Scores and
    // Loading Weights)".
    if (eKind == CScrLdPage::BiPlots) {
        plot->Add(new wxStaticText(pp, wxID_ANY, std::string("Bi-plot (Scores and ") + sLoad + ")"), 0, wxALL,
                  w.FromDIP(3));
    } else {
        // The cells of a wxGridSizer all have the same size, so both names get a column as wide as
        // the longer one.
        auto* names = new wxGridSizer(2, w.FromDIP(4), w.FromDIP(16));
        names->Add(new wxStaticText(pp, wxID_ANY, "Scores"));
        names->Add(new wxStaticText(pp, wxID_ANY, sLoad));
        plot->Add(names, 0, wxALL, w.FromDIP(3));
    }
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* comp = w.Box(0, "Components");
    wxWindow* cp = comp->GetStaticBox();
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    if (eKind == CScrLdPage::FourPlots) {
        // The columns serve plots 1 and 3, and plots 2 and 4.
        auto* grid = new wxFlexGridSizer(3, w.FromDIP(4), w.FromDIP(8));
        // The grid fills row by row, three cells at a time, so the order of the Add calls is the
        // layout: headings, Vector 1, Vector 2. Leaving one call out would shift every cell after
        // it.
        grid->Add(new wxStaticText(cp, wxID_ANY, "Plot no."), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(cp, wxID_ANY, "1,3"), 0, wxALIGN_CENTER_HORIZONTAL);
        grid->Add(new wxStaticText(cp, wxID_ANY, "2,4"), 0, wxALIGN_CENTER_HORIZONTAL);
        grid->Add(w.Text(cp, IDC_SCORES_LABEL1, "Vector 1:"), 0, wxALIGN_CENTER_VERTICAL);
        // In both id arrays index 0 belongs to the column of plots 1 and 3, index 1 to that of
        // plots 2 and 4.
        grid->Add(w.NumEdit(cp, kScatterVec1Ids[0], 44));
        grid->Add(w.NumEdit(cp, kScatterVec1Ids[1], 44));
        grid->Add(w.Text(cp, IDC_SCORES_LABEL2, "Vector 2:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(w.NumEdit(cp, kScatterVec2Ids[0], 44));
        grid->Add(w.NumEdit(cp, kScatterVec2Ids[1], 44));
        comp->Add(grid, 0, wxALL, w.FromDIP(4));
    } else {
        auto* grid = new wxFlexGridSizer(2, w.FromDIP(4), w.FromDIP(8));
        // One pair of vectors serves the whole page here, so the edits have single ids instead of
        // the arrays.
        grid->Add(w.Text(cp, IDC_SCORES_LABEL1, "Vector 1:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(w.NumEdit(cp, IDC_SCORES_VEC1, 60));
        grid->Add(w.Text(cp, IDC_SCORES_LABEL2, "Vector 2:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(w.NumEdit(cp, IDC_SCORES_VEC2, 60));
        comp->Add(grid, 0, wxALL, w.FromDIP(4));
    }
    // Proportion 1, against 0 for the right-hand column, gives the components box the spare width.
    row->Add(comp, 1, wxRIGHT | wxEXPAND, gap);

    auto* right = new wxBoxSizer(wxVERTICAL);
    // For BiPlots without weights neither this block nor the next one runs, and the column stays
    // empty.
    if (eKind != CScrLdPage::BiPlots) {
        auto* samples = w.Box(IDC_SCRLD_SAMPLES_BOX, "Samples");
        wxWindow* sp = samples->GetStaticBox();
        samples->Add(w.Check(sp, PLOT_IDC_CALIBRATION, "Calibration"), 0, wxALL, w.FromDIP(2));
        samples->Add(w.Check(sp, PLOT_IDC_VALIDATION, "Validation"), 0, wxALL, w.FromDIP(2));
        right->Add(samples, 0, wxEXPAND | wxBOTTOM, gap);
        auto* loads = w.Box(IDC_SCRLD_LOAD_BOX, "Loadings");
        wxWindow* lp = loads->GetStaticBox();
        // Only the first button passes true, which starts the radio group; the two after it join
        // that group, so the three exclude each other.
        loads->Add(w.Radio(lp, IDC_SCRLD_X, "X", true), 0, wxALL, w.FromDIP(2));
        loads->Add(w.Radio(lp, IDC_SCRLD_Y, "Y", false), 0, wxALL, w.FromDIP(2));
        loads->Add(w.Radio(lp, IDC_SCRLD_XY, "X and Y", false), 0, wxALL, w.FromDIP(2));
        right->Add(loads, 0, wxEXPAND | wxBOTTOM, gap);
    }
    if (bWeights) {
        auto* mode = w.Box(IDC_SCRLD_MODE_BOX, "Loadings Mode");
        wxWindow* mp = mode->GetStaticBox();
        // This true starts a group of its own, which keeps the mode independent of the X and Y
        // choice above.
        mode->Add(w.Radio(mp, IDC_SCRLD_PRIMARY, "Primary", true), 0, wxALL, w.FromDIP(2));
        mode->Add(w.Radio(mp, IDC_SCRLD_SECONDARY, "Secondary", false), 0, wxALL, w.FromDIP(2));
        right->Add(mode, 0, wxEXPAND);
    }
    row->Add(right, 0, wxEXPAND);
    pSizer->Add(row, 0, wxALL | wxEXPAND, gap);
}

/// The analysis-of-variance dialog: the plot kind, the X and Y rows, the reference samples.
void Anova(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* plot = w.Box(IDC_ANOVA_PLOT_BOX, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    plot->Add(w.Radio(pp, IDC_ANOVA_TABLE, "ANOVA Table", true), 0, wxALL, w.FromDIP(2));
    plot->Add(w.Radio(pp, IDC_ANOVA_MULTCOMP, "Multiple Comparisons", false), 0, wxALL, w.FromDIP(2));
    plot->Add(w.Text(pp, IDC_ANOVA_TABLE_TEXT, "ANOVA Table"), 0, wxALL, w.FromDIP(3));
    // The borders are shared out so that neighbouring boxes are one gap apart, not two: this box
    // has none below, the next brings its own wxTOP, and the last has wxALL.
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    auto* vars = w.Box(IDC_ANOVA_VARS_BOX, "Variables");
    wxWindow* vp = vars->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, w.FromDIP(4), w.FromDIP(6));
    // Column 2 holds the lists and alone takes extra width; labels and number edits keep theirs.
    // Without it the wxEXPAND of the lists could not use a wider dialog.
    grid->AddGrowableCol(2);
    grid->Add(w.Text(vp, IDC_ANOVA_XLABEL, "X:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(w.NumEdit(vp, IDC_ANOVA_X, 40));
    grid->Add(w.Combo(vp, IDC_ANOVA_XCOMBO, 120), 1, wxEXPAND);
    grid->Add(w.Text(vp, IDC_ANOVA_YLABEL, "Y:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(w.NumEdit(vp, IDC_ANOVA_Y, 40));
    grid->Add(w.Combo(vp, IDC_ANOVA_YCOMBO, 120), 1, wxEXPAND);
    vars->Add(grid, 0, wxALL | wxEXPAND, w.FromDIP(4));
    pSizer->Add(vars, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    auto* ref = w.Box(IDC_ANOVA_REF_BOX, "Reference Samples");
    wxWindow* rp = ref->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(w.Edit(rp, IDC_ANOVA_REFSAMS, 100), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
    row->Add(w.Button(rp, IDC_ANOVA_SELECT, "Select..."), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(4));
    row->Add(w.Button(rp, IDC_ANOVA_ALL, "All"), 0, wxALIGN_CENTER_VERTICAL);
    ref->Add(row, 0, wxALL, w.FromDIP(4));
    pSizer->Add(ref, 0, wxALL | wxEXPAND, gap);
}

} // namespace

// Returns whether the page was built. All checks come before the first control is made, so on
// false nothing has been added to the window or to pSizer.
bool BuildBiPlotPage(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int32_t n = w.GetModel().GetTemplate();
    // The number alone is not enough: BiPlot asks the model for its kind, so it must be a
    // CScrLdPage. The pointer form of the cast gives null for another type instead of throwing.
    auto* page = dynamic_cast<CScrLdPage*>(&w.GetModel());
    if (!page || !((n >= 14032 && n <= 14034) || (n >= 14055 && n <= 14057)))
        return false;
    // One comparison tells the two ranges apart because the numbers between them were turned away
    // above: 14033 gives plain loadings, 14056 gives loading weights and the mode box.
    BiPlot(w, pSizer, *page, n >= 14055);
    return true;
}

// Works like BuildBiPlotPage but for a single template; no cast is needed, as Anova reads nothing
// from the model.
bool BuildAnovaPage(CPlotPageWnd& w, wxSizer* pSizer)
{
    if (w.GetModel().GetTemplate() != 14023)
        return false;
    Anova(w, pSizer);
    return true;
}
