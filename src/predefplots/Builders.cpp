// The builders of the two-way predefined plots: components, variances, residuals, leverage,
// regression, prediction, classification and the overviews.

#include "predefplots/Builders.h"

#include "base/Assert.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "predefplots/BuilderSteps.h"
#include "predefplots/PlotFrame.h"
#include "store/SubOpt.h"
#include "viewer/ViewerDoc.h"

#include <initializer_list>
#include <vector>

namespace {

using namespace builder;

// Copies both specifications into the vector that Plot takes by value; the record's pair is left
// as it is.
std::vector<CVectorSpec> Of(const Pair& p)
{
    return {p[0], p[1]};
}

/// The general plot type of a component record: its own, else that of its plot kind.
int32_t GeneralType(int32_t nType, int32_t nKind)
{
    // Only the line, two-vector and three-vector types count as a record's own choice. Any other
    // value, PT_MAT included, falls through to the plot kind.
    if (nType == PT_1V || nType == PT_2V || nType == PT_3V)
        return nType;
    // A negative answer means the kind has no plot type, and the two-vector plot is used.
    const int32_t t = PlotTypeOfKind(nKind);
    return t < 0 ? PT_2V : t;
}

/// The loadings and the two-way loading weights share their cases.
int32_t LoadingsOrWeights(IPredefDoc& d, CSelLoadPlot& r, int32_t nSubView, bool bAdd, bool bWeights,
                          const char* const asTag[4])
{
    // Both switches come from the document's options, not from the record. They choose the plot ID
    // and, through bX, whether the X or the Y specifications are drawn.
    const bool bX = d.DocOpt().Get_bXVariables();
    const bool bY = d.DocOpt().Get_bYVariables();
    const auto flag = [&](int32_t nPane) { d.SetLoadingWeights(nPane, bWeights); };
    // For weights the pane is flagged before the mode is looked at, so the line plot is covered
    // too. Plain loadings clear the flag only in the branches below that draw two or three
    // vectors.
    if (bWeights)
        flag(nSubView);
    int32_t nFormat = PV_SINGLE;
    switch (r.GetMode()) {
    case 0: {
        const int32_t nType = GeneralType(r.GetPlotType(), r.GetPlotKind());
        const int32_t n = NoOfVectors(nType);
        // A line plot shows one loading vector, so exactly one of X and Y should be on. The result
        // of the check is not used, and plotting goes on either way.
        if (nType == PT_1V)
            VCHECK_EXPR((bX && !bY) || (!bX && bY), "(bX && !bY) || (!bX && bY)", asTag[0]);
        else
            flag(nSubView);
        // Plot type and plot ID must agree on the number of axes. Plain loadings as PT_3V with
        // only X on give nDims 3 and ID 9; with Y on as well the ID is 11.
        const int32_t nDims = nType == PT_1V ? 1 : (nType == PT_3V ? 3 : 2);
        const bool bUseX = bX;
        const int32_t id = LoadingsPlotID(nDims, bX, nType == PT_1V ? !bX : bY, bWeights);
        // When both X and Y are on, the X specifications are the ones passed, and only the ID
        // tells the two cases apart. First cuts the array to the number of vectors the type takes.
        Plot(d, nSubView, id, {1, 0, 0, 0}, nType, First(bUseX ? r.GetGenXSpec() : r.GetGenYSpec(), n), bAdd);
        break;
    }
    case 1:
        // The switch has already picked this case, so the record can go back to mode 0 now. The
        // next call with the same record then builds a single plot unless the mode is set again.
        r.SetMode(0);
        Halves(nSubView, asTag[1]);
        // Panes 1 and 2 form the double layout. PairAt takes elements 0 and 1 for pane 1, and 2
        // and 3 for pane 2.
        for (size_t i = 0; i < 2; ++i) {
            const int32_t nPane = 1 + static_cast<int32_t>(i);
            flag(nPane);
            Plot(d, nPane, LoadingsPlotID(2, bX, bY, bWeights), {1, 0, 0, 0}, PT_2V,
                 PairAt(bX ? r.GetTwoPlotXSpec() : r.GetTwoPlotYSpec(), i), bAdd);
        }
        nFormat = PV_DOUBLE;
        break;
    case 2:
        r.SetMode(0);
        Quarters(nSubView, asTag[2]);
        // Panes 3 to 6 form the quad layout: i = 3 draws elements 6 and 7 of the array in pane 6.
        for (size_t i = 0; i < 4; ++i) {
            const int32_t nPane = 3 + static_cast<int32_t>(i);
            flag(nPane);
            Plot(d, nPane, LoadingsPlotID(2, bX, bY, bWeights), {1, 0, 0, 0}, PT_2V,
                 PairAt(bX ? r.GetFourPlotXSpec() : r.GetFourPlotYSpec(), i), bAdd);
        }
        nFormat = PV_QUAD;
        break;
    default:
        Report(asTag[3]);
        break;
    }
    // Runs after the plotting, and only for the pane nSubView, even when two or four panes were
    // drawn.
    if (bX && bY)
        d.AutoScale(nSubView);
    return nFormat;
}

} // namespace

// Keeps the leading number of the text within nLo to nHi. With limits 1 and 5 a leading 7 gives 5
// and a leading 0 gives 1. An empty range, where nHi is below nLo, gives nLo whatever the text
// says.
int32_t ClampComponents(const std::string& sText, int32_t nLo, int32_t nHi)
{
    const int32_t n = LeadingNumber(sText);
    if (nHi < nLo || n < nLo)
        return nLo;
    return n > nHi ? nHi : n;
}

// Maps the number of axes and the X, Y and weights switches to a plot ID. Any nDims other than 1
// or 3 is treated as 2. Weights make a difference only when X is on: two axes with X and Y give 8
// for loadings and 72 for weights, but Y alone gives 7 in both cases. With one axis bY is ignored.
int32_t LoadingsPlotID(int32_t nDims, bool bX, bool bY, bool bWeights)
{
    if (nDims == 1)
        return bX ? (bWeights ? 70 : 4) : 5;
    if (nDims == 3) {
        if (bX && bY)
            return bWeights ? 74 : 11;
        return bX ? (bWeights ? 73 : 9) : 10;
    }
    if (bX && bY)
        return bWeights ? 72 : 8;
    return bX ? (bWeights ? 71 : 6) : 7;
}

// Draws scores in one, two or four panes by the record's mode and returns the pane format that
// goes with it. The general plot follows the record's plot type; the double and quad forms always
// use two-vector plots with ID 2.
int32_t DoPlotScores(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r = Need<CSelScoresPlot>(d, ESelRecord::Scores, "CPreViewerDoc::DoPlotScores 0");
    if (!r)
        return PV_SINGLE;
    switch (r->GetMode()) {
    case 0: {
        const int32_t nType = GeneralType(r->GetPlotType(), r->GetPlotKind());
        // The ID equals the number of score vectors drawn: 1 for a line, 2 for a pair, 3 for a
        // triple.
        const int32_t id = nType == PT_1V ? 1 : (nType == PT_3V ? 3 : 2);
        Plot(d, nSubView, id, {0, 0, 0, 0}, nType, First(r->GetGenSpec(), NoOfVectors(nType)), bAdd);
        return PV_SINGLE;
    }
    case 1:
        // The mode is used up by this call: the layout is already chosen, and a repeated call
        // falls back to the general plot.
        r->SetMode(0);
        Halves(nSubView, "CPreViewerDoc::DoPlotScores 1");
        for (size_t i = 0; i < 2; ++i)
            Plot(d, 1 + static_cast<int32_t>(i), 2, {0, 0, 0, 0}, PT_2V, PairAt(r->GetTwoPlotSpec(), i),
                 bAdd);
        return PV_DOUBLE;
    case 2:
        r->SetMode(0);
        Quarters(nSubView, "CPreViewerDoc::DoPlotScores 2");
        // Index 0 to 3 goes to panes 3 to 6, each with its own two neighbouring specifications.
        for (size_t i = 0; i < 4; ++i)
            Plot(d, 3 + static_cast<int32_t>(i), 2, {0, 0, 0, 0}, PT_2V, PairAt(r->GetFourPlotSpec(), i),
                 bAdd);
        return PV_QUAD;
    default:
        Report("CPreViewerDoc::DoPlotScores 3");
        return PV_SINGLE;
    }
}

int32_t DoPlotLoadings(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    // One check tag for each place in LoadingsOrWeights that can report: line plot, double, quad
    // and unknown mode, in this order.
    static const char* const kTags[4] = {"CPreViewerDoc::DoPlotLoadings 1", "CPreViewerDoc::DoPlotLoadings 2",
                                         "CPreViewerDoc::DoPlotLoadings 3",
                                         "CPreViewerDoc::DoPlotLoadings 4"};
    auto* r = Need<CSelLoadPlot>(d, ESelRecord::Loadings, "CPreViewerDoc::DoPlotLoadings 0");
    return r ? LoadingsOrWeights(d, *r, nSubView, bAdd, false, kTags) : PV_SINGLE;
}

int32_t DoPlotLoadingWeights(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    // Kind 10 is the three-way result, which has its own builder. The test comes before the record
    // look-up because Need reports a failed check when the record is not of the asked type.
    if (d.Facts().nKind == 10)
        return DoPlotLoadingWeights3D(d, nSubView, bAdd);
    static const char* const kTags[4] = {
        "CPreViewerDoc::DoPlotLoadingWeights 1", "CPreViewerDoc::DoPlotLoadingWeights 2",
        "CPreViewerDoc::DoPlotLoadingWeights 3", "CPreViewerDoc::DoPlotLoadingWeights 4"};
    auto* r = Need<CSelLoadPlot>(d, ESelRecord::LoadingWeights, "CPreViewerDoc::DoPlotLoadingWeights 0");
    return r ? LoadingsOrWeights(d, *r, nSubView, bAdd, true, kTags) : PV_SINGLE;
}

// Puts scores beside the matching loadings, or both into one bi-plot. The bAdd argument is
// ignored: the panes of the double and quad forms are always drawn afresh.
int32_t DoPlotScoresAndLoadings(IPredefDoc& d, int32_t nSubView, bool)
{
    auto* r = Need<CSelScrLdPlot>(d, ESelRecord::ScoresLoadings, "CPreViewerDoc::DoPlotScoresAndLoadings 0");
    if (!r)
        return PV_SINGLE;
    const bool bX = d.DocOpt().Get_bXVariables();
    const bool bY = d.DocOpt().Get_bYVariables();
    const int32_t idLoad = LoadingsPlotID(2, bX, bY, false);
    switch (r->GetMode()) {
    case 0:
        Halves(nSubView, "CPreViewerDoc::DoPlotScoresAndLoadings 1");
        Plot(d, 1, 2, {0, 0, 0, 0}, PT_2V, Of(r->GetTwoScores()), false);
        // The pane is marked as showing plain loadings before it is drawn, which clears a weights
        // mark left by an earlier plot. The quad form does the same for panes 5 and 6.
        d.SetLoadingWeights(2, false);
        Plot(d, 2, idLoad, {1, 0, 0, 0}, PT_2V, Of(bX ? r->GetTwoXLoad() : r->GetTwoYLoad()), false);
        return PV_DOUBLE;
    case 1:
        Quarters(nSubView, "CPreViewerDoc::DoPlotScores 1");
        Plot(d, 3, 2, {0, 0, 0, 0}, PT_2V, Of(r->GetFourScores1()), false);
        Plot(d, 4, 2, {0, 0, 0, 0}, PT_2V, Of(r->GetFourScores2()), false);
        d.SetLoadingWeights(5, false);
        Plot(d, 5, idLoad, {1, 0, 0, 0}, PT_2V, Of(bX ? r->GetFourXLoad1() : r->GetFourYLoad1()), false);
        d.SetLoadingWeights(6, false);
        Plot(d, 6, idLoad, {1, 0, 0, 0}, PT_2V, Of(bX ? r->GetFourXLoad2() : r->GetFourYLoad2()), false);
        return PV_QUAD;
    case 2: {
        // These are copies, because FirstIndexes overwrites nIndex1 in them and the record's own
        // specifications must not change. A range with the members 4 and 7 gets first index 4.
        Pair s = r->GetBiScores(), l = r->GetBiXLoad();
        FirstIndexes(s);
        FirstIndexes(l);
        d.SetLoadingWeights(nSubView, false);
        // A bi-plot does not go through the Plot helper, so its default sub-options have to be set
        // here, before it is drawn.
        d.UpdateDefaultSubOpt(nSubView, 82, 3, 1, 0, 0);
        d.DoBiPlot(nSubView, s, l);
        return PV_SINGLE;
    }
    default:
        return PV_SINGLE;
    }
}

// Draws variances or the RMSE as line plots. Totals go first and the curves of single variables
// are added to the same pane, so the order of the calls matters. Three-way results use the same
// cases but must publish their X mode and selection before each plot, and both modes are set back
// to 0 at the end.
int32_t DoPlotErrorMeasures(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r = Need<CSelErrPlot>(d, ESelRecord::ErrorMeasures, "CPreViewerDoc::DoPlotErrorMeasures 0");
    if (!r)
        return PV_SINGLE;
    const SResultFacts f = d.Facts();
    const bool bThreeWay = f.nKind == 10;
    CSubOpt& opt = d.DocOpt();
    const bool bCal = opt.Get_bCalibration();
    const bool bPca = f.nFTC == 1011;
    // The specifications come in neighbouring pairs, calibration first and validation second.
    // Adding cv to an even index picks the right one: a[2 + cv] is a[2] for calibration and a[3]
    // for validation.
    const size_t cv = bCal ? 0 : 1;
    // A working copy. Changes to it reach the document only when xMode hands it over, so nFurther
    // and bUseSets must be set before that call.
    SThreeWaySel sel = d.GetThreeWaySel();
    if (bThreeWay) {
        sel.nPriXVar = r->GetPriXVarNo();
        sel.nSecXVar = r->GetSecXVarNo();
        sel.priSet = r->GetPriXVarSelSet();
        sel.secSet = r->GetSecXVarSelSet();
    }
    // Three-way X modes go to the document and the pending mode just before their pane.
    const auto xMode = [&](int32_t nMode) {
        // Two-way results have no X modes, so the calls below can be made without testing the
        // dimension each time.
        if (!bThreeWay)
            return;
        opt.Set_nXVarMode(nMode);
        // Mode 0 goes to the options only; the pending mode is cleared once, at the end of the
        // builder.
        if (nMode != 0)
            d.SetPendingXVarMode(nMode);
        d.SetThreeWaySel(sel);
    };
    int32_t nFormat = PV_SINGLE;
    switch (r->GetMode()) {
    case 0: {
        const auto& a = r->GetOneVarSpec();
        // In a three-way result the record's variable type decides between X and Y, with 0 to 2
        // counting as X; in a two-way result the document's X switch decides.
        const bool bXBranch =
            bThreeWay ? (r->GetVarType() >= 0 && r->GetVarType() <= 2) : opt.Get_bXVariables();
        // Variable types 1 and 2 become X modes 1 and 2, the same numbers the double form uses for
        // its primary and secondary panes. Everything else is mode 0.
        const int32_t nKindMode =
            !bThreeWay ? 0 : (r->GetVarType() == 1 ? 1 : (r->GetVarType() == 2 ? 2 : 0));
        if (bThreeWay) {
            sel.nFurther = r->GetTotal() ? 1 : 0;
            sel.bUseSets = r->GetXVarsGiven();
        }
        // Counts the curves this call puts into the pane. The second must be added even when bAdd
        // is false, or it would replace the total just drawn.
        int32_t n = 0;
        if (r->GetTotal()) {
            xMode(bXBranch ? nKindMode : 0);
            // The third sub-option is 2 when the total stands alone and 1 when single variables
            // follow it. With file type code 1011 the X total uses 1 in both cases.
            if (bXBranch)
                Plot(d, nSubView, 12, {0, 1, (!r->GetVarsGiven() && !bPca) ? 2 : 1, 0}, PT_1V, {a[cv]}, bAdd);
            else
                Plot(d, nSubView, 13, {0, 2, !r->GetVarsGiven() ? 2 : 1, 0}, PT_1V, {a[cv]}, bAdd);
            n = 1;
        }
        if (r->GetVarsGiven()) {
            xMode(bXBranch ? nKindMode : 0);
            Plot(d, nSubView, bXBranch ? 14 : 15, {0, bXBranch ? 1 : 2, 1, 0}, PT_1V, {a[2 + cv]},
                 n > 0 || bAdd);
            ++n;
        }
        // Two curves can differ in range, so the pane is scaled again once both are there.
        if (n > 1)
            d.AutoScale(nSubView);
        break;
    }
    case 1: {
        Halves(nSubView, "CPreViewerDoc::DoPlotErrorMeasures 1");
        nFormat = PV_DOUBLE;
        // Curves drawn so far in pane 1 and pane 2, counted apart because each pane decides for
        // itself whether its next curve is added.
        std::array<int32_t, 2> got{};
        if (!bThreeWay) {
            // Eight specifications in four pairs: X total at 0, X variables at 2, Y total at 4 and
            // Y variables at 6. With validation chosen the Y variables are a[7].
            const auto& a = r->GetTwoVarSpec();
            const bool xa = r->GetXVarsGiven(), yb = r->GetYVarsGiven();
            if (r->GetXTotal()) {
                Plot(d, 1, 12, {0, 1, (!xa && !bPca) ? 2 : 1, 0}, PT_1V, {a[cv]}, bAdd);
                ++got[0];
            }
            if (r->GetYTotal()) {
                Plot(d, 2, 13, {0, 2, !yb ? 2 : 1, 0}, PT_1V, {a[4 + cv]}, bAdd);
                ++got[1];
            }
            if (xa) {
                // A total already in the pane forces adding. Without one, the caller's bAdd
                // decides whether the old content stays.
                Plot(d, 1, 14, {0, 1, 1, 0}, PT_1V, {a[2 + cv]}, got[0] > 0 || bAdd);
                ++got[0];
            }
            if (yb) {
                Plot(d, 2, 15, {0, 2, 1, 0}, PT_1V, {a[6 + cv]}, got[1] > 0 || bAdd);
                ++got[1];
            }
        } else {
            // The same layout of four pairs, with primary and secondary X in place of X and Y.
            const auto& a = r->GetPriSecSpec();
            const bool p = r->GetPriXVarsGiven(), q = r->GetSecXVarsGiven();
            if (r->GetPriXTotal()) {
                // The selection is completed before xMode sends it, and xMode runs before Plot, so
                // the pane is built with the mode and sets that belong to it.
                sel.nFurther = 1;
                sel.bUseSets = p || q;
                xMode(1);
                Plot(d, 1, 12, {0, 1, (!p && !bPca) ? 2 : 1, 0}, PT_1V, {a[cv]}, bAdd);
                ++got[0];
            }
            if (r->GetSecXTotal()) {
                sel.nFurther = 1;
                sel.bUseSets = p || q;
                xMode(2);
                // The secondary total is an X variance too.
                Plot(d, 2, 12, {0, 1, !q ? 2 : 1, 0}, PT_1V, {a[4 + cv]}, bAdd);
                ++got[1];
            }
            if (p) {
                sel.bUseSets = true;
                // nFurther is written again for each curve, because sel still holds the value of
                // the plot before. It is 1 here only when the primary total was drawn too.
                sel.nFurther = r->GetPriXTotal() ? 1 : 0;
                xMode(1);
                Plot(d, 1, 14, {0, 1, 1, 0}, PT_1V, {a[2 + cv]}, got[0] > 0 || bAdd);
                ++got[0];
            }
            if (q) {
                sel.bUseSets = true;
                sel.nFurther = r->GetSecXTotal() ? 1 : 0;
                xMode(2);
                Plot(d, 2, 14, {0, 1, 1, 0}, PT_1V, {a[6 + cv]}, got[1] > 0 || bAdd);
                ++got[1];
            }
        }
        // Only a pane that received both its total and its variables is scaled again.
        for (int32_t i = 0; i < 2; ++i)
            if (got[static_cast<size_t>(i)] > 1)
                d.AutoScale(1 + i);
        break;
    }
    case 2:
        Plot(d, nSubView, 69, {0, 2, 0, 0}, PT_1V, {r->GetRmseSpec()[cv]}, bAdd);
        break;
    default:
        Report("CPreViewerDoc::DoPlotErrorMeasures 3");
        break;
    }
    // The X mode belongs to these panes only. Left set, it would carry over into the next plot
    // that reads the options or the pending mode.
    if (bThreeWay) {
        opt.Set_nXVarMode(0);
        d.SetPendingXVarMode(0);
    }
    return nFormat;
}

int32_t DoPlotResiduals(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    if (d.Facts().nKind == 10)
        return DoPlotResiduals3D(d, nSubView, bAdd);
    auto* r = Need<CSelResidPlot>(d, ESelRecord::Residuals, "CPreViewerDoc::DoPlotResiduals 0");
    if (!r)
        return PV_SINGLE;
    // The shared builder handles every residual plot but general plot 5, which it hands back to
    // this function object. The captures by reference are valid because it is called before
    // ResidualPlots returns.
    return ResidualPlots(d, *r, nSubView, bAdd, [&](bool bX, const CVectorSpec& R) {
        Plot(d, nSubView, bX ? 16 : 17, {0, 0, 0, 0}, PT_1V, {bX ? r->GetEixSpec() : R}, bAdd);
    });
}

int32_t DoPlotLeverage(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r = Need<CSelLevPlot>(d, ESelRecord::Leverage, "CPreViewerDoc::DoPlotLeverage 0");
    if (!r)
        return PV_SINGLE;
    // Reduces the record's type to matrix or line and marks any other as -1. That case is
    // reported, leaves the pane's default sub-options alone and is then drawn as a line plot.
    const int32_t nType = r->GetPlotType() == PT_MAT ? PT_MAT : (r->GetPlotType() == PT_1V ? PT_1V : -1);
    if (nType == PT_1V || nType == PT_MAT)
        d.UpdateDefaultSubOpt(nSubView, nType == PT_1V ? 30 : 45, 0, 0, 0, 0);
    else
        Report("CPreViewerDoc::DoPlotLeverage");
    const CVectorSpec v = r->GetHiSpec();
    d.DoPrePlot(nType < 0 ? PT_1V : nType, &v, 1, nSubView, bAdd, true);
    return PV_SINGLE;
}

// Always a quad layout: scores, influence, and X and Y residuals per sample. PV_QUAD is returned
// even without a record, so the result does not tell whether anything was drawn.
int32_t DoPlotSampleOutliers(IPredefDoc& d, int32_t nSubView, bool)
{
    auto* r = Need<CSelSampOutPlot>(d, ESelRecord::SampleOutliers, "CPreViewerDoc::DoPlotSampleOutliers 0");
    if (!r)
        return PV_QUAD;
    Quarters(nSubView, "CPreViewerDoc::DoPlotSampleOutliers");
    Plot(d, 3, 2, {3, 0, 0, 0}, PT_2V, {r->GetScores1(), r->GetScores2()}, false);
    // The influence plot needs a third vector for the Y residuals. Without Y it drops to two
    // vectors and the X-only ID 22, and pane 6 gets no plot from this call.
    if (r->GetHasY())
        Plot(d, 4, 24, {1, 3, 2, 0}, PT_3V, {r->GetLeverage(), r->GetResXCal(), r->GetResYCal()}, false);
    else
        Plot(d, 4, 22, {1, 1, 2, 0}, PT_2V, {r->GetLeverage(), r->GetResXCal()}, false);
    Plot(d, 5, 25, {3, 1, 2, 0}, PT_1V, {r->GetResXCal()}, false);
    if (r->GetHasY())
        Plot(d, 6, 26, {3, 2, 2, 0}, PT_1V, {r->GetResYCal()}, false);
    return PV_QUAD;
}

int32_t DoPlotPCAOverview(IPredefDoc& d, int32_t nSubView, bool)
{
    auto* r = Need<CSelPcaOviewPlot>(d, ESelRecord::PcaOverview, "CPreViewerDoc::DoPlotPCAOverview 0");
    if (!r)
        return PV_QUAD;
    Quarters(nSubView, "CPreViewerDoc::DoPlotPCAOverview");
    Plot(d, 3, 2, {3, 0, 0, 0}, PT_2V, Of(r->GetScores()), false);
    // Spectra are drawn as a line of the first loading vector alone. Otherwise both vectors make a
    // two-vector plot, and the pane is first marked as plain loadings.
    if (r->GetSpectra()) {
        Plot(d, 4, 4, {1, 1, 0, 0}, PT_1V, {r->GetXLoad()[0]}, false);
    } else {
        d.SetLoadingWeights(4, false);
        Plot(d, 4, 6, {1, 1, 0, 0}, PT_2V, Of(r->GetXLoad()), false);
    }
    Plot(d, 5, 22, {1, 1, 2, 0}, PT_2V, {r->GetLeverage(), r->GetResXCal()}, false);
    Plot(d, 6, 12, {3, 1, 1, 0}, PT_1V, {r->GetResXCalTot()}, false);
    return PV_QUAD;
}

// Fills four panes: scores or a bi-plot, coefficients or loadings, the validation Y variance, and
// predicted against measured. It also writes to the record and to the document's options, so it
// changes more than the panes.
int32_t DoPlotRegressionOverview(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    if (d.Facts().nKind == 10)
        return DoPlotRegressionOverview3D(d, nSubView, bAdd);
    auto* r = Need<CSelRegOviewPlot>(d, ESelRecord::RegOverview, "CPreViewerDoc::DoPlotRegressionOverview 0");
    if (!r)
        return PV_QUAD;
    Quarters(nSubView, "CPreViewerDoc::DoPlotRegressionOverview");
    // 1: scores or bi-plot in pane 3.
    if (r->IsBiPlotDialog()) {
        // Copies again, since the first indexes are set for the bi-plot only.
        Pair s = r->GetScores(), l = r->GetXLoad();
        FirstIndexes(s);
        FirstIndexes(l);
        d.UpdateDefaultSubOpt(3, 82, 3, 1, 0, 0);
        d.DoBiPlot(3, s, l);
    } else {
        Plot(d, 3, 2, {3, 0, 0, 0}, PT_2V, Of(r->GetScores()), false);
    }
    // 2: the second PC text.
    const std::string sPC = NumText(LeadingNumber(r->GetPvsMPC()));
    // The text is reduced to its leading number and stored back, so the record and the
    // coefficients record below hold the same plain form.
    r->SetGenParam(sPC);
    // 3: coefficients or loadings in pane 4.
    if (r->GetShowRegCoef()) {
        // The coefficients record is optional here: when it is absent only its text update is
        // skipped, and the plot still uses this record's own specification.
        if (auto* c = RecordAs<CSelRegCoefPlot>(d, ESelRecord::RegCoef))
            c->SetGenParam(sPC);
        Plot(d, 4, 32, {1, 2, 0, 0}, PT_1V, {r->GetRegCoef()}, false);
    } else {
        // Plot ID 8 is the one for X and Y loadings together, so both switches are turned on to
        // match it. They stay on after this call.
        d.DocOpt().Set_bXVariables(true);
        d.DocOpt().Set_bYVariables(true);
        d.SetLoadingWeights(4, false);
        Plot(d, 4, 8, {1, 0, 0, 0}, PT_2V, Of(r->GetXLoad()), false);
    }
    // 4-5.
    Plot(d, 5, 13, {2, 2, 2, 0}, PT_1V, {r->GetResYValTot()}, false);
    Plot(d, 6, 31, {3, 2, 0, 0}, PT_2V, {r->GetMeasured(), r->GetPredCal()}, false);
    return PV_QUAD;
}

// Shows the analysis-of-variance table, the residuals and the response surface in two layouts. The
// surface is computed once and drawn twice, and the choices are switched to response surface only
// while that happens.
int32_t DoPlotResponseSurfaceOverview(IPredefDoc& d, int32_t nSubView, bool)
{
    auto* r =
        Need<CSelRSOviewPlot>(d, ESelRecord::RSOverview, "CPreViewerDoc::DoPlotResponseSurfaceOverview 0");
    if (!r)
        return PV_QUAD;
    Quarters(nSubView, "CPreViewerDoc::DoPlotResponseSurfaceOverview");
    // Residual option 2 selects the studentized residuals; every other value gives the plain Y
    // residuals.
    const CVectorSpec R = d.DocOpt().Get_nResiduals() == 2 ? r->GetStudentRes() : r->GetYResid();
    d.SetTableChoice(r->GetYVar(), 0);
    // The analysis-of-variance table reads its response from the choices.
    SPlotChoices c = d.GetChoices();
    c.nResponse = r->GetYVar();
    d.SetChoices(c);
    // A table takes no vectors. The empty list makes Plot pass a null pointer and a count of 0, so
    // the response has to be in the choices by now.
    Plot(d, 3, 41, {0, 0, 0, 0}, PT_NUM_ANOVA, {}, false);
    Plot(d, 4, 29, {0, 2, 0, 0}, PT_CND, {R}, false);
    // Panes 5 and 6: the surface as contours and as a landscape, each given its layout (the user's
    // default matrix layout stays as it was).
    c = d.GetChoices();
    c.bResponseSurface = true;
    d.SetChoices(c);
    // The order is fixed: the choice flag, then the parameters, then the surface, since each step
    // relies on the one before it.
    d.SetupParametersRS(true);
    const bool bSurface = d.MakeResponseSurface2D();
    const int32_t anLayout[2] = {PL_MAT_CONTOUR, PL_MAT_LANDSCAPE};
    for (int32_t k = 0; k < 2; ++k) {
        if (bSurface) {
            d.UpdateDefaultSubOpt(5 + k, 53, 0, 0, 0, 0);
            d.PlotMatrix(5 + k, false, anLayout[k]);
        } else {
            // Without a surface both panes are emptied, so that no earlier plot is left looking
            // like the current result.
            d.ClearPane(5 + k);
        }
    }
    // The choices are fetched again rather than reusing c, so anything changed in them since then
    // is kept and only the flag is turned off.
    c = d.GetChoices();
    c.bResponseSurface = false;
    d.SetChoices(c);
    return PV_QUAD;
}

// Shows predicted against measured values as a plot, a table or both. Table value 1 puts the plot
// in pane 1 and the table in pane 2, value 2 gives the table alone in nSubView, and any other
// value gives the plot alone.
int32_t DoPlotPredictedVsMeasured(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r = Need<CSelPvsMPlot>(d, ESelRecord::PredMeas, "CPreViewerDoc::DoPlotPredictedVsMeasured 0");
    if (!r)
        return PV_SINGLE;
    CSubOpt& opt = d.DocOpt();
    // The plot is about responses, so the document is switched to Y only. The switches are not put
    // back afterwards.
    opt.Set_bXVariables(false);
    opt.Set_bYVariables(true);
    const bool bCal = opt.Get_bCalibration();
    const int32_t nTable = r->GetTable();
    int32_t nPlotPane = nSubView;
    int32_t nFormat = PV_SINGLE;
    if (nTable == 1 || nTable == 2) {
        // The table gets no vectors, so its response and component must be set before it is drawn.
        d.SetTableChoice(r->GetYVar(), r->GetPC());
        const int32_t nTablePane = nTable == 1 ? 2 : nSubView;
        Plot(d, nTablePane, 50, {1, 2, 0, 0}, PT_NUM_MEAS_PRED, {}, bAdd);
        nPlotPane = 1;
        if (nTable == 1)
            nFormat = PV_DOUBLE;
    }
    if (nTable != 2) {
        // Calibration or validation predictions follow the document's switch; the measured values
        // are the same for both.
        const CVectorSpec& pred = bCal ? r->GetYPredCalSpec() : r->GetYPredValSpec();
        if (r->GetPlotChoice() == 0) {
            Plot(d, nPlotPane, 31, {0, 2, 0, 0}, PT_2V, {r->GetYRawSpec(), pred}, bAdd);
        } else {
            Plot(d, nPlotPane, 51, {0, 2, 0, 0}, PT_1V, {pred}, false);
            // The measured values are added as a second line over the predictions. DoPrePlot is
            // called directly because the pane's sub-options were already set with the first line.
            d.DoPrePlot(PT_1V, &r->GetYRawSpec(), 1, nPlotPane, true, true);
        }
    }
    return nFormat;
}

int32_t DoPlotRegressionCoefficients(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    if (d.Facts().nKind == 10)
        return DoPlotRegressionCoefficients3D(d, nSubView, bAdd);
    auto* r = Need<CSelRegCoefPlot>(d, ESelRecord::RegCoef, "CPreViewerDoc::DoPlotRegressionCoefficients 0");
    if (!r)
        return PV_SINGLE;
    const int32_t nType = CoefficientPlotType(r->GetPlotType());
    const int32_t idCoef = nType == PT_1V ? 32 : 33;
    const auto coef = [&](int32_t nPane) {
        Plot(d, nPane, idCoef, {1, 2, 0, 0}, nType, {r->GetCoefSpec()}, bAdd);
    };
    // A format other than double or quad counts as single, so the default case of the switch below
    // can only be the quad.
    int32_t nFormat = r->GetPlotFormat();
    if (nFormat != PV_DOUBLE && nFormat != PV_QUAD)
        nFormat = PV_SINGLE;
    switch (nFormat) {
    case PV_SINGLE:
        coef(nSubView);
        break;
    case PV_DOUBLE:
        Halves(nSubView, "CPreViewerDoc::DoPlotRegressionCoefficients 1");
        coef(1);
        // The double form has room for one extra plot, so the first choice that is on wins:
        // t-values, then p-values, then standard errors.
        if (r->GetTValues())
            Plot(d, 2, 46, {0, 0, 0, 0}, PT_1V, {r->GetTValuesSpec()}, bAdd);
        else if (r->GetPValues())
            Plot(d, 2, 65, {0, 0, 0, 0}, PT_1V, {r->GetPValuesSpec()}, bAdd);
        else if (r->GetStdError())
            Plot(d, 2, 66, {0, 0, 0, 0}, PT_1V, {r->GetStdErrorSpec()}, bAdd);
        break;
    default:
        Quarters(nSubView, "CPreViewerDoc::DoPlotRegressionCoefficients 2");
        coef(3);
        // In the quad form each extra has its own pane and the tests are independent. With only
        // p-values on, pane 5 is drawn and panes 4 and 6 are left alone.
        if (r->GetTValues())
            Plot(d, 4, 46, {0, 0, 0, 0}, PT_1V, {r->GetTValuesSpec()}, bAdd);
        if (r->GetPValues())
            Plot(d, 5, 65, {0, 0, 0, 0}, PT_1V, {r->GetPValuesSpec()}, bAdd);
        if (r->GetStdError())
            Plot(d, 6, 66, {0, 0, 0, 0}, PT_1V, {r->GetStdErrorSpec()}, bAdd);
        break;
    }
    return nFormat;
}

int32_t DoPlotRegressionOutliers(IPredefDoc& d, int32_t nSubView, bool)
{
    // The T against the U scores of one component per pane: one, two or four panes.
    auto* r = RecordAs<CSelRegOutPlot>(d, ESelRecord::RegOutliers);
    // RecordAs is used instead of Need, so a missing record leads to a message for the user and
    // not to a failed check. A record with file type code 0 is treated the same way.
    if (!r || r->GetFTC() == 0) {
        d.Notify(kPlotNotImplemented);
        return PV_SINGLE;
    }
    // One index serves both arrays, which keeps the T and U scores of a pane on the same
    // component.
    const auto pane = [&](int32_t nPane, size_t k) {
        Plot(d, nPane, 43, {0, 0, 0, 0}, PT_2V, {r->m_TSpec[k], r->m_USpec[k]}, false);
    };
    switch (r->m_nPlotKind) {
    case 1:
        Halves(nSubView, "CPreViewerDoc::DoPlotRegressionOutliers 1");
        pane(1, 0);
        pane(2, 1);
        return PV_DOUBLE;
    case 2:
        Quarters(nSubView, "CPreViewerDoc::DoPlotRegressionOutliers 2");
        for (size_t k = 0; k < 4; ++k)
            pane(3 + static_cast<int32_t>(k), k);
        return PV_QUAD;
    default:
        pane(nSubView, 0);
        return PV_SINGLE;
    }
}

// Shows predictions, optionally with a table beside them, or the residuals and leverages of the
// predicted samples. The file type code picks the dimension: 1032 goes to the three-way builder.
int32_t DoPlotPrediction(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    const SResultFacts f = d.Facts();
    if (f.nFTC == 1032)
        return DoPlotPrediction3D(d, nSubView, bAdd);
    VCHECK_EXPR(f.nFTC == 1030, "ResData()->GetFileTypeCode() == FTC_RES_PREDICTION",
                "CPreViewerDoc::DoPlotPrediction 0");
    auto* r = Need<CSelPredPlot>(d, ESelRecord::Prediction, "CPreViewerDoc::DoPlotPrediction 8");
    if (!r)
        return PV_SINGLE;
    switch (r->GetMode()) {
    case 0: {
        const bool bTable = r->GetIncludeTable();
        // With a table the plot always goes to pane 1 and the table to pane 2; without one the
        // plot stays in the pane asked for.
        const int32_t nPane = bTable ? 1 : nSubView;
        if (bTable)
            Halves(nSubView, "CPreViewerDoc::DoPlotPrediction 1");
        switch (r->GetPredPlot()) {
        case 0:
            Plot(d, nPane, 63, {0, 2, 0, 0}, PT_PWD, {r->GetPredictedSpec(), r->GetDeviationSpec()}, bAdd);
            break;
        case 1:
            // A plot against reference values cannot be made without them. The user gets a
            // message, and the return also skips the table.
            if (!r->GetIncludeYRef()) {
                d.Notify("This prediction result holds no Y reference values");
                return PV_SINGLE;
            }
            Plot(d, nPane, 64, {0, 2, 0, 0}, PT_2V, {r->GetRefPredSpec(), r->GetPredictedSpec()}, bAdd);
            break;
        default:
            Report(bTable ? "CPreViewerDoc::DoPlotPrediction 2" : "CPreViewerDoc::DoPlotPrediction 5");
            break;
        }
        if (bTable) {
            // Sets the response and component the table shows; it must come first because the
            // table plot carries no vectors.
            d.SetTableChoice(r->GetPredYVar(), r->GetPredPC());
            Plot(d, 2, 81, {0, 2, 0, 0}, PT_NUM_PREDICTION, {}, bAdd);
            return PV_DOUBLE;
        }
        return PV_SINGLE;
    }
    case 1:
        switch (r->GetResidPlot()) {
        case 0:
            Plot(d, nSubView, 18, {0, 1, 0, 0}, PT_1V, {r->GetResidSpec()}, bAdd);
            break;
        case 1:
            Plot(d, nSubView, 30, {0, 0, 0, 0}, PT_1V, {r->GetLeverageSpec()}, bAdd);
            break;
        default:
            Report("CPreViewerDoc::DoPlotPrediction 6");
            break;
        }
        return PV_SINGLE;
    default:
        Report("CPreViewerDoc::DoPlotPrediction 7");
        return PV_SINGLE;
    }
}

// Draws one of seven classification plots, always in the single pane nSubView. The table and the
// plots with two vectors replace what is there, while the line plots obey bAdd.
int32_t DoPlotClassification(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r = Need<CSelClassPlot>(d, ESelRecord::Classification, "CPreViewerDoc::DoPlotClassification 0");
    if (!r)
        return PV_SINGLE;
    const SOpts o{0, 0, 0, 0};
    switch (r->GetClassPlot()) {
    case 0: {
        // The count of finished plots starts at zero here, so that the check after the loop sees
        // only the three pairs of this case.
        d.ResetPlotsDone();
        const std::array<const Pair*, 3> pairs{&r->GetModelDist1(), &r->GetModelDist2(), &r->GetSi()};
        // The three pairs share one pane and one set of sub-options, so these are set once and
        // DoPrePlot is called directly.
        d.UpdateDefaultSubOpt(nSubView, 56, 0, 0, 0, 0);
        for (size_t i = 0; i < 3; ++i)
            d.DoPrePlot(PT_2V, pairs[i]->data(), 2, nSubView, i > 0, false);
        // The pairs are shown together or not at all: if fewer than three were drawn, the pane is
        // cleared.
        if (d.CheckPlotsDone(nSubView) < 3)
            d.ClearPane(nSubView);
        break;
    }
    case 1:
        Plot(d, nSubView, 57, o, PT_2V, {r->GetHiClass(), r->GetSi()[0]}, false);
        break;
    case 2:
        Plot(d, nSubView, 58, o, PT_2V, {r->GetHiClass(), r->GetSiS0()}, false);
        break;
    case 3:
        Plot(d, nSubView, 62, o, PT_NUM_CLASS, {}, false);
        break;
    case 4:
        Plot(d, nSubView, 59, o, PT_1V, {r->GetModelDistance()}, bAdd);
        break;
    case 5:
        Plot(d, nSubView, 60, o, PT_1V, {r->GetDiscrPower()}, bAdd);
        break;
    case 6:
        Plot(d, nSubView, 61, o, PT_1V, {r->GetModelPower()}, bAdd);
        break;
    default:
        Report("CPreViewerDoc::DoPlotClassification");
        break;
    }
    return PV_SINGLE;
}

int32_t DoPlotRegressionAndPrediction(IPredefDoc& d, int32_t, bool)
{
    auto* r = Need<CSelRegPredPlot>(d, ESelRecord::RegPred, "CPreViewerDoc::DoPlotRegressionAndPrediction 0");
    if (!r)
        return PV_DOUBLE;
    const bool bThreeWay = d.Facts().nKind == 10;
    // T-values or p-values need the quad layout, which moves the two main plots from panes 1 and 2
    // to panes 3 and 4.
    const bool bQuad = r->GetTValues() || r->GetPValues();
    const int32_t nPred = bQuad ? 3 : 1, nCoef = bQuad ? 4 : 2;
    const bool bCal = d.DocOpt().Get_bCalibration();
    Plot(d, nPred, 31, {0, 2, 0, 0}, PT_2V,
         {r->GetMeasuredSpec(), bCal ? r->GetPredCalSpec() : r->GetPredValSpec()}, false);
    // The component count goes to the pane that shows the coefficients.
    if (bThreeWay)
        d.SetNumComp(nCoef, ClampComponents(r->GetComponents(), r->GetFirstPC(), r->GetLastPC()));
    d.DocOpt().Set_nXVarMode(3);
    d.SetPendingXVarMode(3);
    // Three-way coefficients are drawn as a matrix, two-way ones as a line; the plot ID is 32 for
    // both.
    Plot(d, nCoef, 32, {1, 2, 0, 0}, bThreeWay ? PT_MAT : PT_1V, {r->GetRegCoefSpec()}, false);
    // Panes 5 and 6 are used only when bQuad is true, since the same two switches set it. With
    // p-values alone, pane 5 gets no plot.
    if (r->GetTValues())
        Plot(d, 5, 46, {0, 0, 0, 0}, PT_1V, {r->GetTValuesSpec()}, false);
    if (r->GetPValues())
        Plot(d, 6, 65, {0, 0, 0, 0}, PT_1V, {r->GetPValuesSpec()}, false);
    return bQuad ? PV_QUAD : PV_DOUBLE;
}

int32_t DoPlotImportantVariables(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    if (d.Facts().nKind == 10)
        return DoPlotImportantVariables3D(d, nSubView, bAdd);
    auto* r =
        Need<CSelImpVarPlot>(d, ESelRecord::ImportantVariables, "CPreViewerDoc::DoPlotImportantVariables 0");
    if (!r)
        return PV_DOUBLE;
    Plot(d, nSubView, 32, {1, 2, 0, 0}, PT_1V, {r->GetRegCoefSpec()}, bAdd);
    // Pane 2 must be marked as weights before it is drawn. ID 70 is the one LoadingsPlotID gives
    // for a single axis with X and weights.
    d.SetLoadingWeights(2, true);
    // The loading weights record may be absent. When present it goes back to mode 0, matching the
    // single plot drawn here.
    if (IPlotSelRecord* w = d.Record(ESelRecord::LoadingWeights))
        w->SetMode(0);
    Plot(d, 2, 70, {1, 1, 0, 0}, PT_1V, {r->GetLoadWtSpec()}, bAdd);
    return PV_DOUBLE;
}

int32_t DoPlotNotImplemented(IPredefDoc& d, int32_t, bool)
{
    d.Notify(kPlotNotImplemented);
    return PV_SINGLE;
}

// Maps a plot number to its builder, or to null when the number has none, as with 10 and 11; the
// caller must test for that. Three-way builders are not listed where a two-way builder passes on
// to them.
PredefBuilder FindPredefBuilder(int32_t n)
{
    switch (n) {
    case 1:
        return DoPlotScores;
    case 2:
        return DoPlotLoadings;
    case 3:
        return DoPlotErrorMeasures;
    case 4:
        return DoPlotResiduals;
    case 5:
        return DoPlotLeverage;
    case 6:
        return DoPlotPredictedVsMeasured;
    case 7:
        return DoPlotRegressionCoefficients;
    case 12:
        return DoPlotRegressionOutliers;
    case 16:
        return DoPlotPrediction;
    case 17:
        return DoPlotClassification;
    case 18:
        return DoPlotLoadingWeights;
    case 19:
        return DoPlotScoresAndLoadings;
    case 20:
        return DoPlotRegressionAndPrediction;
    case 21:
        return DoPlotPCAOverview;
    case 22:
        return DoPlotRegressionOverview;
    case 23:
        return DoPlotResponseSurfaceOverview;
    case 24:
        return DoPlotSampleOutliers;
    case 25:
        return DoPlotImportantVariables;
    case 27:
        return DoPlotScoresAndLoadingWeights;
    case 8:
        return DoPlotStatistics;
    case 9:
        return DoPlotAnalysisOfVariance;
    case 13:
        return DoPlotEffects;
    case 14:
        return DoPlotResponseSurface;
    case 28:
        return DoPlotMcrOverview;
    case 29:
        return DoPlotMcrResiduals;
    case 15:
        return DoPlotDesign;
    // Number 26 has a builder that only notifies the user, so it differs from an unknown number,
    // which gives null.
    case 26:
        return DoPlotNotImplemented;
    default:
        return nullptr;
    }
}
