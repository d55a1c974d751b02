// The layouts of the curve-resolution dialog and pages, the statistics pages and the effects pages
// below their preview and buttons.

#include "plotdlgs/EffectsDlgs.h"
#include "plotdlgs/McrDlgs.h"
#include "plotdlgs/StatisticsDlgs.h"
#include "ui/plotdlgs/PlotSheetWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// Fills the lower part of the curve-resolution, statistics and effects pages with controls,
// choosing the layout by the page's template number. BuildResultPage is the entry: it picks one
// builder, which makes framed boxes through the page object w and adds them top to bottom to the
// sizer it was given. Blocks that several pages share, such as the group boxes or the Y-variable
// box, are builders of their own that the page builders call in turn. The code keeps no state
// between calls; it only creates controls under the ids given here and reads no values back from
// them.
wxSizer* Row()
{
    // The new sizer belongs to nobody until the caller adds it to another sizer, which then owns
    // and deletes it.
    return new wxBoxSizer(wxHORIZONTAL);
}

// Makes a box of plain text lines for a page whose plots are given rather than chosen. The lines
// become static texts without ids of their own, so they hold no choice. The box has a top border
// as well, unlike the first boxes of pages such as StatGeneral.
void Fixed(CPlotPageWnd& w, wxSizer* pSizer, const char* sCaption, std::initializer_list<const char*> lines)
{
    auto* box = w.Box(0, sCaption);
    for (const char* s : lines)
        box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, s), 0, wxALL, w.FromDIP(3));
    pSizer->Add(box, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, w.FromDIP(6));
}

// ---- curve resolution ---------------------------------------------------------------------------

/// The number of components with its arrows and the suggested number; the residual pages add
/// their two per-component kinds beside it.
wxStaticBoxSizer* McrComponents(CPlotPageWnd& w, const char* sCaption)
{
    // The box is returned without being added to the page, so each caller must add it to a sizer;
    // McrFitting first puts its radio buttons into it.
    auto* comp = w.Box(0, sCaption);
    // Controls inside a static box sizer are made as children of its static box, not of the page;
    // every builder here fetches that window first for this reason.
    wxWindow* cp = comp->GetStaticBox();
    // The suggestion starts as an empty text under its own id; wxEXPAND lets it use the box's
    // width when a text is set.
    comp->Add(w.Text(cp, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    comp->Add(w.NumEdit(cp, IDC_MCR_COMPONENTS, 50), 0, wxALL, w.FromDIP(4));
    return comp;
}

// Lists the four plots of the overview as text, with the component box below them. Only the
// component number can be edited here.
void McrOverview(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* plot = w.Box(IDC_MCR_PLOT_BOX, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    // The grid has two columns and fills row by row: concentrations and spectra come first, then
    // sample residuals and total residuals below them. Changing the order of the Add calls moves
    // the captions to other cells.
    auto* grid = new wxGridSizer(2, w.FromDIP(3), w.FromDIP(16));
    grid->Add(new wxStaticText(pp, wxID_ANY, "Estimated Concentrations"));
    grid->Add(new wxStaticText(pp, wxID_ANY, "Estimated Spectra"));
    grid->Add(new wxStaticText(pp, wxID_ANY, "Sample Residuals, MCR Fitting"));
    // This caption alone is made with an id, so it can be found and changed later; the other three
    // are fixed.
    grid->Add(w.Text(pp, IDC_MCR_TOTAL_TEXT, "Total Residuals, MCR Fitting"));
    plot->Add(grid, 0, wxALL, w.FromDIP(3));
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    pSizer->Add(McrComponents(w, "Components"), 0, wxALL | wxEXPAND, gap);
}

// Serves two pages that differ in the caption of the profile box and the id of its label: bSpectra
// true gives "Spectra", false gives "Concentration". The edit and the All button keep the same ids
// on both.
void McrProfiles(CPlotPageWnd& w, wxSizer* pSizer, bool bSpectra)
{
    const int gap = w.FromDIP(6);
    pSizer->Add(McrComponents(w, "Number of Components"), 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    auto* prof = w.Box(IDC_MCR_PROFILE_BOX, bSpectra ? "Spectra" : "Concentration");
    wxWindow* pp = prof->GetStaticBox();
    auto* row = Row();
    // The label has an id of its own on the spectra page only; the concentration page passes 0.
    row->Add(w.Text(pp, bSpectra ? IDC_MCR_PROFILE_LABEL : 0, "Profiles:"), 0,
             wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
    row->Add(w.Edit(pp, IDC_MCR_PROFILES, 110), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(8));
    row->Add(w.Button(pp, IDC_MCR_ALL, "All"), 0, wxALIGN_CENTER_VERTICAL);
    prof->Add(row, 0, wxALL, w.FromDIP(4));
    pSizer->Add(prof, 0, wxALL | wxEXPAND, gap);
}

// Puts three residual kinds into the component box, so that the number of components and the kinds
// it applies to stand together. Total Residuals comes under a separate caption because it covers
// all numbers of components.
void McrFitting(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    // One radio group: the kinds of one number of components, then that of all numbers.
    auto* comp = McrComponents(w, "Number of Components");
    wxWindow* cp = comp->GetStaticBox();
    // Only the first radio button passes true. wxWidgets groups neighbouring radio buttons by the
    // order they are created in, so a new kind belongs after this one and before any other group.
    comp->Add(w.Radio(cp, IDC_MCR_VARRESID, "Variable Residuals", true), 0, wxALL, w.FromDIP(2));
    comp->Add(w.Radio(cp, IDC_MCR_SAMRESID, "Sample Residuals", false), 0, wxALL, w.FromDIP(2));
    comp->Add(new wxStaticText(cp, wxID_ANY, "All Numbers of Components"), 0, wxLEFT | wxRIGHT | wxTOP,
              w.FromDIP(3));
    comp->Add(w.Radio(cp, IDC_MCR_TOTRESID, "Total Residuals", false), 0, wxALL, w.FromDIP(2));
    pSizer->Add(comp, 0, wxALL | wxEXPAND, gap);
}

// ---- statistics ---------------------------------------------------------------------------------

/// The hidden variables box and the count of the selected groups.
void StatVariablesAndCount(CPlotPageWnd& w, wxSizer* pSizer)
{
    // Two boxes are added, variables above and group count below. StatGroups and StatGroupPage
    // both end with this call, which keeps the pair at the bottom of the page.
    const int gap = w.FromDIP(6);
    auto* vars = w.Box(IDC_ST_VAR_BOX, "Variable");
    wxWindow* vp = vars->GetStaticBox();
    auto* row = Row();
    row->Add(w.Edit(vp, IDC_ST_VARS, 110), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
    row->Add(w.Button(vp, IDC_ST_VAR_SELECT, "Select..."), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL,
             w.FromDIP(4));
    row->Add(w.Button(vp, IDC_ST_VAR_ALL, "All"), 0, wxALIGN_CENTER_VERTICAL);
    vars->Add(row, 0, wxALL, w.FromDIP(4));
    pSizer->Add(vars, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    auto* count = w.Box(IDC_ST_COUNT_BOX, "Groups");
    wxWindow* cp = count->GetStaticBox();
    auto* crow = Row();
    crow->Add(w.Text(cp, IDC_ST_COUNT_LABEL, "Number of selected"), 0, wxRIGHT, w.FromDIP(12));
    // Proportion 1 gives the count the rest of the row, so a longer text than "Groups: 0" has room
    // to grow.
    crow->Add(w.Text(cp, IDC_ST_COUNT, "Groups: 0"), 1);
    count->Add(crow, 0, wxALL | wxEXPAND, w.FromDIP(4));
    pSizer->Add(count, 0, wxALL | wxEXPAND, gap);
}

// Adds the sample filter, the choice of groups and then the variables and count. The general and
// the compressed statistics pages share it, so a change here shows on both.
void StatGroups(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* with = w.Box(IDC_ST_GROUP_BOX, "Group Containing Samples");
    wxWindow* wp = with->GetStaticBox();
    auto* checks = Row();
    // The four checks are independent of each other, unlike the radio buttons in the box below, so
    // several kinds of samples can be ticked together.
    checks->Add(w.Check(wp, IDC_ST_DESIGN, "Design"), 0, wxRIGHT, w.FromDIP(10));
    checks->Add(w.Check(wp, IDC_ST_CENTER, "Center"), 0, wxRIGHT, w.FromDIP(10));
    checks->Add(w.Check(wp, IDC_ST_REFERENCE, "Reference"), 0, wxRIGHT, w.FromDIP(10));
    checks->Add(w.Check(wp, IDC_ST_ALL, "All"), 0);
    with->Add(checks, 0, wxALL, w.FromDIP(4));
    pSizer->Add(with, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    auto* groups = w.Box(IDC_ST_SAMPLE_BOX, "Sample Groups");
    wxWindow* gp = groups->GetStaticBox();
    // The caption is a shared constant rather than a literal, so other code using it stays in step
    // with this button.
    groups->Add(w.Radio(gp, IDC_ST_BY_VARS, kStatByDesignVarText, true), 0, wxALL, w.FromDIP(2));
    auto* row = Row();
    row->Add(w.Edit(gp, IDC_ST_GROUP_VARS, 110), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
    row->Add(w.Button(gp, IDC_ST_GROUP_SELECT, "Select..."), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL,
             w.FromDIP(4));
    row->Add(w.Button(gp, IDC_ST_GROUP_ALL, "All"), 0, wxALIGN_CENTER_VERTICAL);
    // The indent of 20 sets the row under the radio button it belongs to. A sizer item has one
    // border width for all its flagged sides, so the bottom gap is 20 too.
    groups->Add(row, 0, wxLEFT | wxBOTTOM, w.FromDIP(20));
    groups->Add(w.Radio(gp, IDC_ST_SUBGROUPS, "All Subgroups", false), 0, wxALL, w.FromDIP(2));
    pSizer->Add(groups, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    StatVariablesAndCount(w, pSizer);
}

// Sets the plot kinds and the plot type side by side, then adds the shared group boxes below.
// These are two separate radio groups, each in its own static box and each with its own first
// button.
void StatGeneral(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* row = Row();
    auto* plot = w.Box(0, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    static const char* const kLabels[] = {"Mean", "Standard Deviation", "Mean and Std. Dev.", "Percentiles",
                                          "Precision"};
    // The index ties label, id and default together: k = 0 is "Mean", gets StatRadio(0) and is the
    // one passed true, while k = 4 is "Precision". A new kind needs a label in the right place, a
    // higher loop limit and an id from StatRadio.
    for (int32_t k = 0; k < 5; ++k)
        plot->Add(w.Radio(pp, StatRadio(k), kLabels[k], k == 0), 0, wxALL, w.FromDIP(2));
    // Only the plot box has proportion 1, so it takes the spare width while the type box keeps its
    // own.
    row->Add(plot, 1, wxRIGHT | wxEXPAND, gap);
    auto* type = w.Box(0, "Plot Type");
    wxWindow* tp = type->GetStaticBox();
    type->Add(w.Radio(tp, IDC_ST_LINE, "Line", true), 0, wxALL, w.FromDIP(2));
    type->Add(w.Radio(tp, IDC_ST_MATRIX, "Matrix", false), 0, wxALL, w.FromDIP(2));
    row->Add(type, 0, wxEXPAND);
    pSizer->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    StatGroups(w, pSizer);
}

// Offers four lists, one per plot, for what defines the groups, followed by the shared variables
// and count. It uses the same box id as the sample groups in StatGroups, but the two builders
// never run for the same page.
void StatGroupPage(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* box = w.Box(IDC_ST_SAMPLE_BOX, "Samples");
    wxWindow* bp = box->GetStaticBox();
    box->Add(new wxStaticText(bp, wxID_ANY, "Groups defined by:"), 0, wxALL, w.FromDIP(3));
    auto* grid = new wxFlexGridSizer(2, w.FromDIP(4), w.FromDIP(8));
    const int32_t lists[] = {IDC_ST_LIST1, IDC_ST_LIST2, IDC_ST_LIST3, IDC_ST_LIST4};
    for (int k = 0; k < 4; ++k) {
        // The captions count from 1 while the array counts from 0: k = 0 gives "Plot 1:" beside
        // IDC_ST_LIST1, and k = 3 gives "Plot 4:" beside IDC_ST_LIST4.
        grid->Add(new wxStaticText(bp, wxID_ANY, "Plot " + std::to_string(k + 1) + ":"), 0,
                  wxALIGN_CENTER_VERTICAL);
        grid->Add(w.Combo(bp, lists[k], 170));
    }
    box->Add(grid, 0, wxALL, w.FromDIP(4));
    pSizer->Add(box, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    StatVariablesAndCount(w, pSizer);
}

// Names the one fixed plot and lets the samples be typed, selected or all taken.
void StatScatter(CPlotPageWnd& w, wxSizer* pSizer)
{
    Fixed(w, pSizer, "Plot", {"Scatter Effects"});
    auto* box = w.Box(0, "Samples");
    wxWindow* bp = box->GetStaticBox();
    auto* row = Row();
    row->Add(w.Edit(bp, IDC_SC_SAMPLES, 110), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
    row->Add(w.Button(bp, IDC_SC_SELECT, "Select..."), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(4));
    row->Add(w.Button(bp, IDC_SC_ALL, "All"), 0, wxALIGN_CENTER_VERTICAL);
    box->Add(row, 0, wxALL, w.FromDIP(4));
    pSizer->Add(box, 0, wxALL | wxEXPAND, w.FromDIP(6));
}

void StatCrossCorrelation(CPlotPageWnd& w, wxSizer* pSizer)
{
    Fixed(w, pSizer, "Plot", {"Cross-Correlation"});
    auto* box = w.Box(0, "Plot Type");
    wxWindow* bp = box->GetStaticBox();
    // Table and matrix are checks, not radio buttons, so both can be ticked at once.
    box->Add(w.Check(bp, IDC_CC_TABLE, "Table"), 0, wxALL, w.FromDIP(2));
    box->Add(w.Check(bp, IDC_CC_MATRIX, "Matrix"), 0, wxALL, w.FromDIP(2));
    pSizer->Add(box, 0, wxALL | wxEXPAND, w.FromDIP(6));
}

// ---- effects ------------------------------------------------------------------------------------

void EffMethod(CPlotPageWnd& w, wxSizer* pSizer)
{
    auto* box = w.Box(IDC_EF_METHOD_BOX, "Significance Testing Method");
    box->Add(w.Combo(box->GetStaticBox(), IDC_EF_METHOD, 170), 0, wxALL, w.FromDIP(4));
    pSizer->Add(box, 0, wxALL | wxEXPAND, w.FromDIP(6));
}

void EffResponse(CPlotPageWnd& w, wxSizer* pSizer)
{
    auto* box = w.Box(IDC_EF_Y_BOX, "Y-variable");
    wxWindow* bp = box->GetStaticBox();
    auto* row = Row();
    row->Add(w.NumEdit(bp, IDC_EF_YVAR, 44), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
    // The list stretches with the row and the number edit beside it does not.
    row->Add(w.Combo(bp, IDC_EF_YLIST, 150), 1, wxALIGN_CENTER_VERTICAL);
    box->Add(row, 0, wxALL | wxEXPAND, w.FromDIP(4));
    pSizer->Add(box, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, w.FromDIP(6));
}

// Places plot type and extra plots side by side, then the table check, the response and the test
// method. EffResponse must come before EffMethod to keep the order that EffEffect also uses.
void EffDetail(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* row = Row();
    auto* type = w.Box(IDC_EF_PLOT_BOX, "Plot Type");
    wxWindow* tp = type->GetStaticBox();
    type->Add(w.Radio(tp, IDC_EF_LINE, "Line", true), 0, wxALL, w.FromDIP(2));
    type->Add(w.Radio(tp, IDC_EF_NORMPROB, "Normal Probability", false), 0, wxALL, w.FromDIP(2));
    row->Add(type, 1, wxRIGHT | wxEXPAND, gap);
    auto* inc = w.Box(IDC_EF_INCLUDE_BOX, "Include Plot");
    wxWindow* ip = inc->GetStaticBox();
    inc->Add(w.Check(ip, IDC_EF_FVALUES, "F-Values"), 0, wxALL, w.FromDIP(2));
    inc->Add(w.Check(ip, IDC_EF_PVALUES, "p-Values"), 0, wxALL, w.FromDIP(2));
    row->Add(inc, 1, wxEXPAND);
    pSizer->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    // The check stands outside any box, so its parent is the page itself.
    pSizer->Add(w.Check(&w, IDC_EF_TABLE, "Include Table"), 0, wxLEFT | wxTOP, w.FromDIP(10));
    EffResponse(w, pSizer);
    EffMethod(w, pSizer);
}

// Chooses a main effect or an interaction and up to two X-variables, each with a text for its
// range.
void EffEffect(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* kind = w.Box(IDC_EF_PLOT_BOX, "Effect");
    wxWindow* kp = kind->GetStaticBox();
    auto* krow = Row();
    krow->Add(w.Radio(kp, IDC_EF_MAIN, "Main Effect", true), 0, wxALL, w.FromDIP(2));
    krow->Add(w.Radio(kp, IDC_EF_INTERACTION, "Interaction", false), 0, wxALL, w.FromDIP(2));
    kind->Add(krow, 0);
    pSizer->Add(kind, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    auto* xs = w.Box(IDC_EF_X_BOX, "X-Variables");
    wxWindow* xp = xs->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, w.FromDIP(4), w.FromDIP(8));
    grid->Add(new wxStaticText(xp, wxID_ANY, "Axis:"));
    // An empty cell above the lists. The grid fills in order, so without it "Range:" would move
    // into the second column and every later cell would shift by one.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(xp, wxID_ANY, "Range:"));
    grid->Add(new wxStaticText(xp, wxID_ANY, "1:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(w.Combo(xp, IDC_EF_X1, 150));
    grid->Add(w.Text(xp, IDC_EF_RANGE1, ""), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(xp, wxID_ANY, "2:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(w.Combo(xp, IDC_EF_X2, 150));
    grid->Add(w.Text(xp, IDC_EF_RANGE2, ""), 0, wxALIGN_CENTER_VERTICAL);
    // Columns count from 0, so this is the range column: it takes the spare width, and a range
    // text set later has room.
    grid->AddGrowableCol(2);
    xs->Add(grid, 0, wxALL | wxEXPAND, w.FromDIP(4));
    pSizer->Add(xs, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    EffResponse(w, pSizer);
    EffMethod(w, pSizer);
}

} // namespace

// Returns true once a layout has been added. For a template it does not know it returns false and
// leaves pSizer untouched, so the caller can tell that nothing was built.
bool BuildResultPage(CPlotPageWnd& w, wxSizer* pSizer)
{
    switch (w.GetModel().GetTemplate()) {
    case 14070:
        McrOverview(w, pSizer);
        return true;
    case 14071:
    case 14072:
        // Both templates share the builder, and this comparison tells them apart: 14071 gives
        // false for concentration, 14072 gives true for spectra.
        McrProfiles(w, pSizer, w.GetModel().GetTemplate() == 14072);
        return true;
    case 14073:
    case 14074:
        McrFitting(w, pSizer);
        return true;
    case IDD_STAT_GENERAL:
        StatGeneral(w, pSizer);
        return true;
    case IDD_STAT_COMPRESSED:
        // This page has no plot choice, so two fixed lines stand where the general page has its
        // radio buttons; the group boxes below are the same.
        Fixed(w, pSizer, "Plot", {"Percentiles", "Mean and Standard Deviation"});
        StatGroups(w, pSizer);
        return true;
    case IDD_STAT_GROUP:
        StatGroupPage(w, pSizer);
        return true;
    case IDD_STAT_SCATTER:
        StatScatter(w, pSizer);
        return true;
    case IDD_STAT_CROSSCORR:
        StatCrossCorrelation(w, pSizer);
        return true;
    case 14038:
        EffMethod(w, pSizer);
        return true;
    case 14039:
        EffDetail(w, pSizer);
        return true;
    case 14065:
        EffEffect(w, pSizer);
        return true;
    default:
        return false;
    }
}
