// The layouts of the residual pages: the plot choice and its entries on the left, the kinds of
// residuals, variables and samples on the right.

#include "plotdlgs/ResidualPages.h"
#include "ui/plotdlgs/PageBoxesWx.h"
#include "ui/plotdlgs/PlotSheetWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

using plotbox::RadioBox;

/// A number edit with its list of names.
wxStaticBoxSizer* NumberBox(CPlotPageWnd& w, int32_t nBoxId, const char* sCaption, int32_t nEditId,
                            int32_t nComboId)
{
    return plotbox::NumberBox(w, nBoxId, sCaption, nEditId, nComboId, {40, false, 110, 3});
}

/// The components edit, with up-down arrows when `nArrowsId` is given.
wxStaticBoxSizer* ComponentsBox(CPlotPageWnd& w, const char* sCaption, bool bSuggested, int32_t nArrowsId = 0)
{
    // The box, the edit and "All" have fixed ids, so a page can hold this box once. General and
    // Pair each call it a single time.
    auto* box = w.Box(IDC_RES_COMP_BOX, sCaption);
    wxWindow* p = box->GetStaticBox();
    // Pair asks for the line with the suggested number, General does not. The text is created
    // empty and expands to the width of the box.
    if (bSuggested)
        box->Add(w.Text(p, PLOT_IDC_SUGGESTED, ""), 0, wxALL | wxEXPAND, w.FromDIP(3));
    box->Add(plotbox::EditAllRow(w, p, IDC_RES_COMPONENTS, 80, nArrowsId, IDC_RES_ALL), 0, wxALL,
             w.FromDIP(3));
    return box;
}

wxStaticBoxSizer* SamplesBox(CPlotPageWnd& w, int32_t nBoxId)
{
    return plotbox::SamplesBox(w, nBoxId, 2);
}

// Two columns: the plot choice and its entries on the left, taking the spare width, and the option
// boxes on the right. `b3D` adds one box to each column, the secondary X-variable and the
// X-variable mode.
void General(CPlotPageWnd& w, wxSizer* pSizer, bool b3D)
{
    const int gap = w.FromDIP(6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* plot = w.Box(0, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    // kResidPlotRadios and kResidPlotTexts are read with one index, so a radio added to the first
    // needs its text at the same place in the second. The last argument is true for the first
    // radio alone.
    for (size_t i = 0; i < kResidPlotRadios.size(); ++i)
        plot->Add(w.Radio(pp, kResidPlotRadios[i], kResidPlotTexts[i], i == 0), 0, wxALL, w.FromDIP(1));
    left->Add(plot, 0, wxEXPAND | wxBOTTOM, gap);
    // "Sample" passes 0 as its list id, while the variable boxes below pass a real one.
    left->Add(NumberBox(w, IDC_RES_SAMPLE_BOX, "Sample", IDC_RES_SAMPLE, 0), 0, wxEXPAND | wxBOTTOM, gap);
    left->Add(NumberBox(w, IDC_RES_VAR_BOX, "X-variable", IDC_RES_VARIABLE, IDC_RES_VAR_COMBO), 0,
              wxEXPAND | wxBOTTOM, gap);
    if (b3D)
        left->Add(
            NumberBox(w, IDC_RES_SEC_BOX, "Secondary X-variable", IDC_RES_SEC_VARIABLE, IDC_RES_SEC_COMBO), 0,
            wxEXPAND | wxBOTTOM, gap);
    left->Add(ComponentsBox(w, "Components", false, IDC_RES_UPDOWN), 0, wxEXPAND);
    row->Add(left, 1, wxRIGHT | wxEXPAND, gap);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(RadioBox(w, IDC_RES_YRES_BOX, "Y-residuals",
                        {{IDC_RES_RESIDUALS, "Residuals"}, {IDC_RES_STUDENTIZED, "Studentized"}}, 2),
               0, wxEXPAND | wxBOTTOM, gap);
    right->Add(RadioBox(w, IDC_RES_VARIANCE_BOX, "Variance",
                        {{IDC_RES_EXPLAINED, "Explained"}, {IDC_RES_RESIDUAL, "Residual"}}, 2),
               0, wxEXPAND | wxBOTTOM, gap);
    if (b3D) {
        auto* mode = w.Box(IDC_RES_XMODE_BOX, "X-Variable Mode");
        wxWindow* mp = mode->GetStaticBox();
        mode->Add(w.Check(mp, IDC_RES_PRIMARY, "Primary"), 0, wxALL, w.FromDIP(2));
        mode->Add(w.Check(mp, IDC_RES_SECONDARY, "Secondary"), 0, wxALL, w.FromDIP(2));
        right->Add(mode, 0, wxEXPAND | wxBOTTOM, gap);
    }
    right->Add(RadioBox(w, IDC_RES_VARS_BOX, "Variables",
                        {{IDC_RES_X, "X"}, {IDC_RES_Y, "Y"}, {IDC_RES_XY, "X and Y"}}, 2),
               0, wxEXPAND | wxBOTTOM, gap);
    // The stretch spacer pushes the Samples box to the bottom of the column. It has height to fill
    // because the column is added to the row with wxEXPAND and so grows as tall as the left one.
    right->AddStretchSpacer();
    right->Add(SamplesBox(w, IDC_RES_SAMPLES_BOX), 0, wxEXPAND);
    row->Add(right, 0, wxEXPAND);
    pSizer->Add(row, 0, wxALL | wxEXPAND, gap);
}

/// Outliers and Patterns: the two plots named, the Y variable and components, then the variables
/// (Outliers) or the samples (Patterns).
void Pair(CPlotPageWnd& w, wxSizer* pSizer, bool bPatterns)
{
    const int gap = w.FromDIP(6);
    auto* plot = w.Box(0, "Plot");
    wxWindow* pp = plot->GetStaticBox();
    auto* names = new wxGridSizer(2, w.FromDIP(4), w.FromDIP(16));
    static const char* const kPatterns[] = {"Normal Probability Y-residuals", "Y-residuals vs Scores"};
    static const char* const kOutliers[] = {"Influence Plot", "Y-residuals vs Predicted Y"};
    // The conditional yields one of the two arrays itself, which works only while both have the
    // same length. With different lengths they would decay to pointers and the loop would not
    // compile.
    for (const char* s : bPatterns ? kPatterns : kOutliers)
        names->Add(new wxStaticText(pp, wxID_ANY, s));
    plot->Add(names, 0, wxALL, w.FromDIP(4));
    pSizer->Add(plot, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    // The ids are the ones General uses for its X-variable; on these pages the same controls carry
    // the Y variable, and just the caption tells them apart.
    left->Add(NumberBox(w, IDC_RES_VAR_BOX, "Y-variable", IDC_RES_VARIABLE, IDC_RES_VAR_COMBO), 0,
              wxEXPAND | wxBOTTOM, gap);
    left->Add(ComponentsBox(w, "Components", true), 0, wxEXPAND);
    row->Add(left, 1, wxRIGHT | wxEXPAND, gap);
    // The right column depends on the page: samples for Patterns, variables for Outliers. The "X
    // and Y" radio there has the id IDC_RES_OUT_XY, not the IDC_RES_XY of General, so code that
    // handles this choice must know both.
    if (bPatterns)
        row->Add(SamplesBox(w, IDC_RES_SAMPLE_BOX), 0, wxALIGN_TOP);
    else
        row->Add(RadioBox(w, IDC_RES_VARS_BOX, "Variables",
                          {{IDC_RES_X, "X"}, {IDC_RES_Y, "Y"}, {IDC_RES_OUT_XY, "X and Y"}}, 2),
                 0, wxALIGN_TOP);
    pSizer->Add(row, 0, wxALL | wxEXPAND, gap);
}

} // namespace

// Returns false, with the sizer untouched, for a template that is not a residual page, so the
// caller can try other layouts.
bool BuildResidualPage(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int32_t nTemplate = w.GetModel().GetTemplate();
    // 14012 and 14059 share General, where 14059 is the 3D form; 14013 and 14014 share Pair, where
    // 14014 is Patterns and 14013 Outliers.
    if (nTemplate == 14012 || nTemplate == 14059)
        General(w, pSizer, nTemplate == 14059);
    else if (nTemplate == 14013 || nTemplate == 14014)
        Pair(w, pSizer, nTemplate == 14014);
    else
        return false;
    return true;
}
