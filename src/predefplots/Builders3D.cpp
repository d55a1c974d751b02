// The builders of the three-way results: loading weights, scores with loading weights,
// residuals, prediction, the regression overview, coefficients and important variables.

#include "base/Assert.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "predefplots/BuilderSteps.h"
#include "predefplots/Builders.h"
#include "predefplots/PlotFrame.h"
#include "store/SubOpt.h"
#include "viewer/ViewerDoc.h"

#include <vector>

namespace {

using namespace builder;

/// The end of every three-way builder but the prediction: no X-variable mode pending.
void ResetXMode(IPredefDoc& d)
{
    // The mode lives in two places, the document options and the pending value, and both go back
    // to 0 together; clearing one alone would leave the other holding the mode of the plots just
    // made.
    d.DocOpt().Set_nXVarMode(0);
    d.SetPendingXVarMode(0);
}

/// The document's X flags and those of a pane from a page's X-mode choice (1 secondary).
void XModeFlags(IPredefDoc& d, std::initializer_list<int32_t> panes, int32_t nChoice)
{
    // Choice 1 flags the listed panes as secondary only, and any other value as primary only. The
    // pending mode is not touched here, so a caller that needs it sets it after this call.
    for (int32_t p : panes)
        d.SetXVarFlags(p, nChoice != 1, nChoice == 1);
    d.DocOpt().Set_nXVarMode(nChoice == 1 ? 2 : 1);
}

} // namespace

// The record's mode picks the layout: 0 plots in one pane, or in two when X is shown, 1 gives two
// plots and 2 gives four. Every path past the record check ends in ResetXMode, an unknown mode
// included.
int32_t DoPlotLoadingWeights3D(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r =
        Need<CSelLoadWtPlot>(d, ESelRecord::LoadingWeights3D, "CPreViewerDoc::DoPlotLoadingWeights3D 0");
    if (!r)
        return PV_SINGLE;
    const bool bX = d.DocOpt().Get_bXVariables();
    const bool bY = d.DocOpt().Get_bYVariables();
    int32_t nFormat = PV_SINGLE;
    d.SetLoadingWeights(nSubView, true);
    switch (r->GetMode()) {
    case 0: {
        const int32_t nKind = r->GetPlotKind();
        // Kind 2 gives three vectors, kind 1 two, and any other value a line plot. The count n
        // then cuts the record's vector list to what the plot type takes.
        const int32_t nType = nKind == 2 ? PT_3V : (nKind == 1 ? PT_2V : PT_1V);
        const int32_t n = NoOfVectors(nType);
        if (nType == PT_1V) {
            // A line plot shows either X or Y, so exactly one of the two flags may be set here.
            VCHECK_EXPR((bX && !bY) || (!bX && bY), "(bX && !bY) || (!bX && bY)",
                        "CPreViewerDoc::DoPlotLoadingWeights3D 1");
            Halves(nSubView, "CPreViewerDoc::DoPlotLoadingWeights3D 2");
        }
        const int32_t nDims = nType == PT_1V ? 1 : (nType == PT_3V ? 3 : 2);
        // Without X there is no primary and secondary split: one plot goes into nSubView with the
        // X mode at 0, and the format stays PV_SINGLE.
        if (!bX) {
            d.SetXVarFlags(1, false, false);
            d.SetPendingXVarMode(0);
            d.DocOpt().Set_nXVarMode(0);
            Plot(d, nSubView, LoadingsPlotID(nDims, false, true, true), {1, 0, 0, 0}, nType,
                 First(r->GetGenYSpec(), n), bAdd);
        } else {
            // A line plot takes ID 70 directly, whatever the Y flag says; the other types get
            // their ID from the number of dimensions and both flags.
            const int32_t id = nType == PT_1V ? 70 : LoadingsPlotID(nDims, bX, bY, true);
            // With X shown, the primary variables go to pane 1 and the secondary to pane 2,
            // whatever nSubView is. Flags, weights and pending mode are set anew before each Plot
            // call because the two panes differ in mode.
            d.SetXVarFlags(1, true, false);
            d.SetLoadingWeights(1, true);
            d.SetPendingXVarMode(1);
            Plot(d, 1, id, {1, 0, 0, 0}, nType, First(r->GetGenPriSpec(), n), bAdd);
            d.SetXVarFlags(2, false, true);
            d.SetLoadingWeights(2, true);
            d.SetPendingXVarMode(2);
            Plot(d, 2, id, {1, 0, 0, 0}, nType, First(r->GetGenSecSpec(), n), bAdd);
            nFormat = PV_DOUBLE;
        }
        break;
    }
    case 1: {
        // The switch has already read the mode, so this run is unaffected; a later run on the same
        // record takes case 0 unless the mode is set again.
        r->SetMode(0);
        Halves(nSubView, "CPreViewerDoc::DoPlotLoadingWeights3D 3");
        XModeFlags(d, {1, 2}, r->GetTwoPlotXMode());
        // Read after XModeFlags, so it is 2 for choice 1 and 1 for any other choice.
        const int32_t nDocMode = d.DocOpt().Get_nXVarMode();
        for (size_t i = 0; i < 2; ++i) {
            const int32_t nPane = 1 + static_cast<int32_t>(i);
            d.SetLoadingWeights(nPane, true);
            if (!bX) {
                // With neither X nor Y selected only pane 1 is drawn, from the first Y pair; with
                // Y alone both panes are. The format is PV_DOUBLE either way.
                if (i == 1 && !bY)
                    continue;
                d.SetXVarFlags(nPane, false, false);
                d.SetPendingXVarMode(0);
                d.DocOpt().Set_nXVarMode(0);
                Plot(d, nPane, LoadingsPlotID(2, false, true, true), {1, 0, 0, 0}, PT_2V,
                     PairAt(r->GetTwoPlotYSpec(), i), bAdd);
            } else {
                d.SetPendingXVarMode(nDocMode);
                Plot(d, nPane, LoadingsPlotID(2, bX, bY, true), {1, 0, 0, 0}, PT_2V,
                     PairAt(r->GetTwoPlotXSpec(), i), bAdd);
            }
        }
        nFormat = PV_DOUBLE;
        break;
    }
    case 2: {
        r->SetMode(0);
        Quarters(nSubView, "CPreViewerDoc::DoPlotLoadingWeights3D 4");
        XModeFlags(d, {3, 4, 5, 6}, r->GetFourPlotXMode());
        // Y alone has no X mode, so this undoes what XModeFlags has just set for the four panes.
        if (bY && !bX) {
            d.DocOpt().Set_nXVarMode(0);
            for (int32_t p = 3; p <= 6; ++p)
                d.SetXVarFlags(p, false, false);
        }
        // Copied only after the Y-only correction above, so the pending mode is 0 for Y alone and
        // otherwise 1 or 2.
        d.SetPendingXVarMode(d.DocOpt().Get_nXVarMode());
        for (size_t i = 0; i < 4; ++i) {
            const int32_t nPane = 3 + static_cast<int32_t>(i);
            d.SetLoadingWeights(nPane, true);
            // Pair i goes to pane 3 + i, so i = 2 fills pane 5 with the third pair. When both
            // flags are set, the X pairs are the ones used.
            Plot(d, nPane, LoadingsPlotID(2, bX, bY, true), {1, 0, 0, 0}, PT_2V,
                 PairAt(bX ? r->GetFourPlotXSpec() : r->GetFourPlotYSpec(), i), bAdd);
        }
        nFormat = PV_QUAD;
        break;
    }
    default:
        Report("CPreViewerDoc::DoPlotLoadingWeights3D 5");
        break;
    }
    if (bX && bY)
        d.AutoScale(nSubView);
    ResetXMode(d);
    return nFormat;
}

// The add flag is ignored: each Plot call here passes false. Mode 0 pairs one score plot with one
// weight plot, mode 1 makes two of each, and mode 2 draws a biplot in nSubView.
int32_t DoPlotScoresAndLoadingWeights(IPredefDoc& d, int32_t nSubView, bool)
{
    auto* r = Need<CSelScrLdWtPlot>(d, ESelRecord::ScoresLoadingWeights,
                                    "CPreViewerDoc::DoPlotScoresAndLoadingWeights 0");
    if (!r)
        return PV_SINGLE;
    const bool bX = d.DocOpt().Get_bXVariables();
    const bool bY = d.DocOpt().Get_bYVariables();
    const int32_t idW = LoadingsPlotID(2, bX, bY, true);
    int32_t nFormat = PV_SINGLE;
    // Draws one weight pane. X takes precedence when both flags are set, and with neither nothing
    // is drawn. It copies the document's X mode into the pending one, so XModeFlags has to run
    // before it.
    const auto weights = [&](int32_t nPane, const Pair& w, const Pair& y) {
        if (bX) {
            d.SetPendingXVarMode(d.DocOpt().Get_nXVarMode());
            d.SetLoadingWeights(nPane, true);
            Plot(d, nPane, idW, {1, 0, 0, 0}, PT_2V, {w[0], w[1]}, false);
        } else if (bY) {
            d.SetXVarFlags(nPane, false, false);
            d.SetPendingXVarMode(0);
            d.DocOpt().Set_nXVarMode(0);
            d.SetLoadingWeights(nPane, true);
            Plot(d, nPane, idW, {1, 0, 0, 0}, PT_2V, {y[0], y[1]}, false);
        }
    };
    switch (r->GetMode()) {
    case 0:
        Halves(nSubView, "CPreViewerDoc::DoPlotScoresAndLoadingWeights 1");
        XModeFlags(d, {2}, r->Get2XVarMode());
        Plot(d, 1, 2, {0, 0, 0, 0}, PT_2V, {r->Get2Scores()[0], r->Get2Scores()[1]}, false);
        weights(2, r->Get2LoadWt(), r->Get2YLoad());
        nFormat = PV_DOUBLE;
        break;
    case 1:
        Quarters(nSubView, "CPreViewerDoc::DoPlotScoresAndLoadingWeights 2");
        d.SetPendingXVarMode(d.DocOpt().Get_nXVarMode());
        XModeFlags(d, {3, 5, 6}, r->Get4XVarMode());
        // Scores fill panes 3 and 4, weights panes 5 and 6. The record keeps horizontal and
        // vertical vectors in separate arrays, so element 1 of both makes the plot in pane 4, or
        // in pane 6 for the weights.
        for (size_t i = 0; i < 2; ++i)
            Plot(d, 3 + static_cast<int32_t>(i), 2, {0, 0, 0, 0}, PT_2V,
                 {r->Get4ScoresX()[i], r->Get4ScoresY()[i]}, false);
        for (size_t i = 0; i < 2; ++i)
            weights(5 + static_cast<int32_t>(i), {r->Get4LoadWtX()[i], r->Get4LoadWtY()[i]},
                    {r->Get4YLoadX()[i], r->Get4YLoadY()[i]});
        nFormat = PV_QUAD;
        break;
    case 2: {
        d.SetPendingXVarMode(d.DocOpt().Get_nXVarMode());
        XModeFlags(d, {3}, r->GetBiXVarMode());
        // These are copies, so FirstIndexes works on them and the record keeps its own
        // specifications.
        Pair s = r->GetBiScores(), l = r->GetBiLoadWt();
        FirstIndexes(s);
        FirstIndexes(l);
        d.SetLoadingWeights(nSubView, true);
        d.UpdateDefaultSubOpt(nSubView, 82, 3, 1, 0, 0);
        d.DoBiPlot(nSubView, s, l);
        break;
    }
    // An unknown mode draws nothing and returns PV_SINGLE, without a report.
    default:
        break;
    }
    ResetXMode(d);
    return nFormat;
}

int32_t DoPlotResiduals3D(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r = Need<CSelResid3DPlot>(d, ESelRecord::Residuals3D, "CPreViewerDoc::DoPlotResiduals3D 0");
    if (!r)
        return PV_SINGLE;
    // With components 0 to 5, the text "3" gives 3, "7" gives 5 and an empty text gives 0.
    d.SetNumComp(nSubView, ClampComponents(r->GetComponents(), r->GetFirstPC(), r->GetLastPC()));
    CSubOpt& opt = d.DocOpt();
    // The record keeps line plots only: the X-variable mode covers both modes.
    opt.Set_nXVarMode(3);
    d.SetPendingXVarMode(3);
    // ResidualPlots does the layout and leaves the line plots to this callback. For X it ignores
    // R, replaces mode 3 with the record's own and plots the record's vector; for Y it plots R as
    // given.
    const int32_t nFormat = ResidualPlots(d, *r, nSubView, bAdd, [&](bool bX, const CVectorSpec& R) {
        if (bX) {
            opt.Set_nXVarMode(r->GetXVarMode());
            d.SetPendingXVarMode(r->GetXVarMode());
            // The selection is read, changed and written back, so the fields not set here, such as
            // the two sets, keep their values.
            SThreeWaySel sel = d.GetThreeWaySel();
            sel.bUseSets = false;
            sel.nPriXVar = r->GetPriXVarNo();
            sel.nSecXVar = r->GetSecXVarNo();
            d.SetThreeWaySel(sel);
            Plot(d, nSubView, 16, {0, 0, 0, 0}, PT_1V, {r->GetEixSpec()}, bAdd);
        } else {
            Plot(d, nSubView, 17, {0, 0, 0, 0}, PT_1V, {R}, bAdd);
        }
    });
    ResetXMode(d);
    return nFormat;
}

int32_t DoPlotPrediction3D(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r = Need<CSelPredPlot>(d, ESelRecord::Prediction, "CPreViewerDoc::DoPlotPrediction3D 8");
    if (!r)
        return PV_SINGLE;
    d.SetNumComp(nSubView, ClampComponents(r->GetComponents(), r->GetFirstPC(), r->GetLastPC()));
    VCHECK_EXPR(d.Facts().nFTC == 1032, "ResData()->GetFileTypeCode() == FTC_RES_3DPREDICTION",
                "CPreViewerDoc::DoPlotPrediction3D 0");
    switch (r->GetMode()) {
    case 0: {
        const bool bTable = r->GetIncludeTable();
        const int32_t nPane = bTable ? 1 : nSubView;
        if (bTable)
            Halves(nSubView, "CPreViewerDoc::DoPlotPrediction3D 1");
        // A reference plot needs Y reference values; without them the user is told and nothing is
        // drawn, not even the table.
        if (r->GetPredPlot() == 1 && !r->GetIncludeYRef()) {
            d.Notify("This prediction result holds no Y reference values");
            return PV_SINGLE;
        }
        if (r->GetPredPlot() == 0)
            Plot(d, nPane, 63, {0, 2, 0, 0}, PT_PWD, {r->GetPredictedSpec(), r->GetDeviationSpec()}, bAdd);
        else if (r->GetPredPlot() == 1)
            Plot(d, nPane, 64, {0, 2, 0, 0}, PT_2V, {r->GetRefPredSpec(), r->GetPredictedSpec()}, bAdd);
        else
            Report(bTable ? "CPreViewerDoc::DoPlotPrediction3D 2" : "CPreViewerDoc::DoPlotPrediction3D 5");
        // The table is drawn even after an unknown plot kind was reported. Its vector list is
        // empty, so the Y-variable and component are handed over by SetTableChoice, before the
        // Plot call.
        if (bTable) {
            d.SetTableChoice(r->GetPredYVar(), r->GetPredPC());
            Plot(d, 2, 81, {0, 2, 0, 0}, PT_NUM_PREDICTION, {}, bAdd);
            return PV_DOUBLE;
        }
        return PV_SINGLE;
    }
    case 1: {
        // Only type 2 gives the secondary mode; any other value counts as primary.
        const int32_t nMode = r->GetXVarType() == 2 ? 2 : 1;
        d.DocOpt().Set_nXVarMode(nMode);
        d.SetPendingXVarMode(nMode);
        SThreeWaySel sel = d.GetThreeWaySel();
        sel.bUseSets = false;
        sel.nPriXVar = r->GetPriXVarNo();
        sel.nSecXVar = r->GetSecXVarNo();
        d.SetThreeWaySel(sel);
        switch (r->GetResid3DPlot()) {
        case 0:
            Plot(d, nSubView, 18, {0, 1, 0, 0}, r->GetResid3DMatrix() ? PT_MAT : PT_1V, {r->GetResid3DSpec()},
                 bAdd);
            break;
        case 1:
            Plot(d, nSubView, 30, {0, 0, 0, 0}, PT_1V, {r->GetLeverage3DSpec()}, bAdd);
            break;
        default:
            Report("CPreViewerDoc::DoPlotPrediction3D 6");
            break;
        }
        return PV_SINGLE;
    }
    default:
        Report("CPreViewerDoc::DoPlotPrediction3D 7");
        return PV_SINGLE;
    }
}

// Fills panes 3 to 6: scores or a biplot, loading weights, Y residuals, and predicted against
// measured. It returns PV_QUAD even when there is no record, and the add flag is ignored.
int32_t DoPlotRegressionOverview3D(IPredefDoc& d, int32_t nSubView, bool)
{
    auto* r =
        Need<CSelRegOviewPlot3D>(d, ESelRecord::RegOverview3D, "CPreViewerDoc::DoPlotRegressionOverview 0");
    if (!r)
        return PV_QUAD;
    Quarters(nSubView, "CPreViewerDoc::DoPlotRegressionOverview");
    const bool bSec = r->GetXVarMode() == 1;
    XModeFlags(d, {4}, r->GetXVarMode());
    const Pair& w = bSec ? r->GetLoadWtSec() : r->GetLoadWtPri();
    if (r->IsBiPlotDialog()) {
        // The weights are copied because pane 4 plots w again below and needs it as it was before
        // FirstIndexes.
        Pair s = r->GetScores(), l = w;
        FirstIndexes(s);
        FirstIndexes(l);
        d.DocOpt().Set_nXVarMode(1);
        d.UpdateDefaultSubOpt(3, 82, 3, 1, 0, 0);
        d.DoBiPlot(3, s, l);
    } else {
        d.SetPendingXVarMode(d.DocOpt().Get_nXVarMode());
        Plot(d, 3, 2, {3, 0, 0, 0}, PT_2V, {r->GetScores()[0], r->GetScores()[1]}, false);
    }
    r->SetGenParam(NumText(LeadingNumber(r->GetScoresPC1())));
    // Plot 72 shows X and Y together, so both flags are forced on; they stay on in the document
    // options after the return.
    d.DocOpt().Set_bXVariables(true);
    d.DocOpt().Set_bYVariables(true);
    d.SetLoadingWeights(4, true);
    d.DocOpt().Set_nXVarMode(1);
    d.SetPendingXVarMode(bSec ? 2 : 1);
    Plot(d, 4, 72, {1, 0, 0, 0}, PT_2V, {w[0], w[1]}, false);
    // Panes 5 and 6 plot no loading weights, so the X mode set for pane 4 is cleared before them.
    ResetXMode(d);
    Plot(d, 5, 13, {2, 2, 2, 0}, PT_1V, {r->GetResYValTot()}, false);
    Plot(d, 6, 31, {3, 2, 0, 0}, PT_2V, {r->GetMeasured(), r->GetPredCal()}, false);
    ResetXMode(d);
    return PV_QUAD;
}

int32_t DoPlotRegressionCoefficients3D(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r =
        Need<CSelRegCoefPlot3D>(d, ESelRecord::RegCoef3D, "CPreViewerDoc::DoPlotRegressionCoefficients 0");
    if (!r)
        return PV_SINGLE;
    const int32_t nType = CoefficientPlotType(r->GetPlotType());
    // The upper end is inclusive: first 1 with 4 components gives 1 to 4. With 0 components nHi is
    // 0, below nLo, and ClampComponents then returns nLo.
    const int32_t nLo = r->GetFirstComp(), nHi = r->GetFirstComp() + r->GetNumComp() - 1;
    const std::string sComp = r->GetGenParam(0);
    // The record's choices 0, 1 and 2 become modes 1, 2 and 3; an unknown choice falls back to
    // mode 1.
    const int32_t nMode = r->GetXVarMode() == 1 ? 2 : (r->GetXVarMode() == 2 ? 3 : 1);
    d.DocOpt().Set_nXVarMode(nMode);
    d.SetPendingXVarMode(nMode);
    SThreeWaySel sel = d.GetThreeWaySel();
    // Only the line plot picks its X-variables through the two sets; the sets are stored for the
    // other types too, but switched off.
    sel.bUseSets = nType == PT_1V;
    sel.priSet = r->GetPriXVarSet();
    sel.secSet = r->GetSecXVarSet();
    d.SetThreeWaySel(sel);
    // The record may ask for two or four panes; any other format is treated as single. Just one
    // plot is made, in the first pane of the layout: 1 for halves, 3 for quarters.
    int32_t nFormat = r->GetPlotFormat();
    if (nFormat != PV_DOUBLE && nFormat != PV_QUAD)
        nFormat = PV_SINGLE;
    int32_t nPane = nSubView;
    if (nFormat == PV_DOUBLE) {
        Halves(nSubView, "CPreViewerDoc::DoPlotRegressionCoefficients 1");
        nPane = 1;
    } else if (nFormat == PV_QUAD) {
        Quarters(nSubView, "CPreViewerDoc::DoPlotRegressionCoefficients 2");
        nPane = 3;
    }
    // The component count belongs to a pane, so it is set only once nPane is final.
    d.SetNumComp(nPane, ClampComponents(sComp, nLo, nHi));
    Plot(d, nPane, nType == PT_1V ? 32 : 33, {1, 2, 0, 0}, nType, {r->GetRegCoefSpec()}, bAdd);
    ResetXMode(d);
    return nFormat;
}

// Pane 1 gets the coefficient matrix and pane 2 the loading weights as a line. PV_DOUBLE is
// returned even without a record.
int32_t DoPlotImportantVariables3D(IPredefDoc& d, int32_t nSubView, bool)
{
    auto* r = Need<CSelImpVar3DPlot>(d, ESelRecord::ImportantVariables3D,
                                     "CPreViewerDoc::DoPlotImportantVariables 0");
    if (!r)
        return PV_DOUBLE;
    Halves(nSubView, "CPreViewerDoc::DoPlotImportantVariables");
    d.DocOpt().Set_nXVarMode(3);
    d.SetPendingXVarMode(3);
    d.SetNumComp(1, ClampComponents(NumText(r->GetComp()), r->GetFirstComp(),
                                    r->GetFirstComp() + r->GetNumComp() - 1));
    const bool bSec = r->GetXVarMode() == 1;
    d.SetXVarFlags(2, !bSec, bSec);
    Plot(d, 1, 33, {1, 2, 0, 0}, PT_MAT, {r->GetRegCoefSpec()}, false);
    d.SetLoadingWeights(2, true);
    // The matrix in pane 1 was drawn under mode 3; the weights belong to one X mode only, so the
    // pending mode is narrowed to 2 or 1 before pane 2 is plotted.
    d.SetPendingXVarMode(bSec ? 2 : 1);
    Plot(d, 2, 70, {1, 1, 0, 0}, PT_1V, {bSec ? r->GetLoadWtSecSpec() : r->GetLoadWtPriSpec()}, false);
    ResetXMode(d);
    return PV_DOUBLE;
}
