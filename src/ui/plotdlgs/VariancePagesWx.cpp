// The layouts of the variance pages: the variables to plot (kind, set, Select..., All, Total) and
// the samples; the two-plot pages a row per plot.

#include "plotdlgs/VariancePages.h"
#include "ui/plotdlgs/PlotSheetWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

/// The sizer inside a framed group that keeps its controls clear of the frame.
wxSizer* Inside(CPlotPageWnd& w, wxStaticBoxSizer* pBox, int nOrient = wxVERTICAL)
{
    // The box owns the inner sizer. Callers add controls to the inner sizer but still create them
    // as children of the box's static box, since a sizer is not a window.
    auto* inner = new wxBoxSizer(nOrient);
    pBox->Add(inner, 0, wxALL | wxEXPAND, w.FromDIP(4));
    return inner;
}

// Makes the calibration and validation checks that every variance page ends with. The caller must
// add the returned box to its page. With bRmse, each check gets a line below naming its error
// measure.
wxStaticBoxSizer* SamplesBox(CPlotPageWnd& w, const char* sCaption, bool bRmse)
{
    auto* outer = w.Box(0, sCaption);
    wxSizer* box = Inside(w, outer);
    wxWindow* p = outer->GetStaticBox();
    box->Add(w.Check(p, PLOT_IDC_CALIBRATION, "Calibration"), 0, wxALL, w.FromDIP(2));
    // The border of 24 on the left sets the note in under its check box.
    if (bRmse)
        box->Add(new wxStaticText(p, wxID_ANY, "(RMSEC)"), 0, wxLEFT, w.FromDIP(24));
    box->Add(w.Check(p, PLOT_IDC_VALIDATION, "Validation"), 0, wxALL, w.FromDIP(2));
    if (bRmse)
        box->Add(new wxStaticText(p, wxID_ANY, "(RMSEP)"), 0, wxLEFT, w.FromDIP(24));
    return outer;
}

/// A variables row: set edit, Select..., All and (with an id) Total.
wxSizer* VarRow(CPlotPageWnd& w, wxWindow* p, int32_t nEdit, int32_t nSelect, int32_t nAll, int32_t nTotal)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(w.Edit(p, nEdit, 90), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
    row->Add(w.Button(p, nSelect, "Select..."), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(4));
    row->Add(w.Button(p, nAll, "All"), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(8));
    // An id of 0 means no Total check; Rmse uses this, the other pages pass a real id.
    if (nTotal != 0)
        row->Add(w.Check(p, nTotal, "Total"), 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

/// The one-plot page: the kinds on the left, the variables and the samples.
void XorY(CPlotPageWnd& w, wxSizer* pSizer, bool b3D)
{
    const int gap = w.FromDIP(6);
    // Built directly and not through w.Box because the kinds run side by side and the orientation
    // has to be given.
    auto* kindsBox = new wxStaticBoxSizer(wxHORIZONTAL, &w, "Variables");
    wxWindow* kp = kindsBox->GetStaticBox();
    wxSizer* kinds = Inside(w, kindsBox, wxHORIZONTAL);
    kinds->Add(w.Radio(kp, IDC_ERR_X, "X", true), 0, wxALL, w.FromDIP(3));
    // The three-way page puts its two X modes between X and Y, giving X, Pri X, Sec X, Y. All stay
    // in one radio group, with only X passing true.
    if (b3D) {
        kinds->Add(w.Radio(kp, IDC_ERR_PRIX, "Pri X", false), 0, wxALL, w.FromDIP(3));
        kinds->Add(w.Radio(kp, IDC_ERR_SECX, "Sec X", false), 0, wxALL, w.FromDIP(3));
    }
    kinds->Add(w.Radio(kp, IDC_ERR_Y, "Y", false), 0, wxALL, w.FromDIP(3));
    pSizer->Add(kindsBox, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    auto* plotBox = w.Box(0, "Plot");
    wxWindow* pp = plotBox->GetStaticBox();
    wxSizer* plot = Inside(w, plotBox);
    plot->Add(new wxStaticText(pp, wxID_ANY, "Variance"), 0, wxALL, w.FromDIP(3));
    plot->Add(VarRow(w, pp, IDC_ERR_VARIABLES, IDC_ERR_SELECT, IDC_ERR_ALL, IDC_ERR_TOTAL), 0, wxALL,
              w.FromDIP(3));
    pSizer->Add(plotBox, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
    // The same two checks stand under "Source" on the three-way page and "Samples" otherwise.
    pSizer->Add(SamplesBox(w, b3D ? "Source" : "Samples", false), 0, wxALL, gap);
}

/// The two-plot page: one row per plot; the three-way page adds the fixed variable of each plot.
void Pair(CPlotPageWnd& w, wxSizer* pSizer, bool b3D)
{
    const int gap = w.FromDIP(6);
    if (!b3D) {
        auto* plotBox = w.Box(0, "Plot");
        wxWindow* pp = plotBox->GetStaticBox();
        wxSizer* plot = Inside(w, plotBox);
        // Two columns, label and controls, so the X and Y rows line up whatever the width of their
        // labels.
        auto* grid = new wxFlexGridSizer(2, w.FromDIP(4), w.FromDIP(8));
        grid->Add(new wxStaticText(pp, wxID_ANY, "X:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(VarRow(w, pp, IDC_ERR_XVARS, IDC_ERR_XSELECT, IDC_ERR_XALL, IDC_ERR_XTOTAL));
        grid->Add(new wxStaticText(pp, wxID_ANY, "Y:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(VarRow(w, pp, IDC_ERR_YVARS, IDC_ERR_YSELECT, IDC_ERR_YALL, IDC_ERR_YTOTAL));
        plot->Add(grid, 0, wxALL, w.FromDIP(4));
        pSizer->Add(plotBox, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    } else {
        // One entry per plot. The first plot reuses the ids of the X row and the second those of
        // the Y row, so both forms of the page share the same variable controls. The fixed
        // variable is crossed: the plot over Pri X is drawn at a SecX and the other way round.
        const struct {
            const char* sPlot;
            const char* sRow;
            int32_t nEdit, nSelect, nAll, nTotal;
            int32_t nBox;
            const char* sFixed;
            int32_t nNo, nCombo;
        } plots[] = {
            {"Plot 1", "Pri X:", IDC_ERR_XVARS, IDC_ERR_XSELECT, IDC_ERR_XALL, IDC_ERR_XTOTAL,
             IDC_ERR_SEC_BOX, "SecX", IDC_ERR_SECNO, IDC_ERR_SECCOMBO},
            {"Plot 2", "SecX:", IDC_ERR_YVARS, IDC_ERR_YSELECT, IDC_ERR_YALL, IDC_ERR_YTOTAL, IDC_ERR_PRI_BOX,
             "PriX", IDC_ERR_PRINO, IDC_ERR_PRICOMBO},
        };
        // For "Plot 1" this gives a line "Pri X:" with its variables row, and below it "at SecX:"
        // with a number edit and a list.
        for (const auto& k : plots) {
            auto* plotBox = w.Box(0, k.sPlot);
            wxWindow* pp = plotBox->GetStaticBox();
            wxSizer* plot = Inside(w, plotBox);
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            line->Add(new wxStaticText(pp, wxID_ANY, k.sRow), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL,
                      w.FromDIP(6));
            line->Add(VarRow(w, pp, k.nEdit, k.nSelect, k.nAll, k.nTotal), 0, wxALIGN_CENTER_VERTICAL);
            plot->Add(line, 0, wxALL, w.FromDIP(3));
            // The variable of the other mode the plot is drawn at.
            auto* fixed = new wxBoxSizer(wxHORIZONTAL);
            // The std::string is needed for joining, since two character pointers cannot be added.
            fixed->Add(new wxStaticText(pp, wxID_ANY, std::string("at ") + k.sFixed + ":"), 0,
                       wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
            fixed->Add(w.Edit(pp, k.nNo, 40), 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, w.FromDIP(6));
            fixed->Add(w.Combo(pp, k.nCombo, 110), 1, wxALIGN_CENTER_VERTICAL);
            plot->Add(fixed, 0, wxALL | wxEXPAND, w.FromDIP(3));
            pSizer->Add(plotBox, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, gap);
        }
    }
    // Added after either form, so one set of checks serves both plots.
    pSizer->Add(SamplesBox(w, "Samples", false), 0, wxALL, gap);
}

// Has one plot and a choice of Y-variables only, so there are no kinds to pick and no Total.
void Rmse(CPlotPageWnd& w, wxSizer* pSizer)
{
    const int gap = w.FromDIP(6);
    auto* plotBox = w.Box(0, "Plot");
    wxWindow* pp = plotBox->GetStaticBox();
    wxSizer* plot = Inside(w, plotBox);
    plot->Add(new wxStaticText(pp, wxID_ANY, "Root Mean Square Error"), 0, wxALL, w.FromDIP(3));
    // The parent is the static box of the plot box, not the page, because this box lies inside
    // that one. Its controls in turn are children of vp.
    auto* varsBox = new wxStaticBoxSizer(wxVERTICAL, pp, "Y-Variables");
    wxWindow* vp = varsBox->GetStaticBox();
    // The inner sizer is needed for this one row only, so it is used directly from the call.
    Inside(w, varsBox)
        ->Add(VarRow(w, vp, IDC_ERR_VARIABLES, IDC_ERR_SELECT, IDC_ERR_ALL, 0), 0, wxALL, w.FromDIP(3));
    plot->Add(varsBox, 0, wxALL | wxEXPAND, w.FromDIP(3));
    pSizer->Add(plotBox, 0, wxLEFT | wxRIGHT | wxEXPAND, gap);
    pSizer->Add(SamplesBox(w, "Samples", true), 0, wxALL, gap);
}

} // namespace

// Adds the layout for the page's template and returns true, or returns false with pSizer unchanged
// when the template is not one of these five.
bool BuildVariancePage(CPlotPageWnd& w, wxSizer* pSizer)
{
    // Two builders serve two templates each: 14010 and 14061 use XorY, 14009 and 14064 use Pair,
    // and the second of each passes true for the three-way form.
    switch (w.GetModel().GetTemplate()) {
    case 14010:
        XorY(w, pSizer, false);
        return true;
    case 14061:
        XorY(w, pSizer, true);
        return true;
    case 14009:
        Pair(w, pSizer, false);
        return true;
    case 14064:
        Pair(w, pSizer, true);
        return true;
    case 14011:
        Rmse(w, pSizer);
        return true;
    default:
        return false;
    }
}
