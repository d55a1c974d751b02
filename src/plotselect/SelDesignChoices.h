#pragma once
// The confirmed choices of the designed-experiment plot dialogs and pages: analysis of variance,
// the three effects pages, the response surface (with its "Configure" edits) and the design plot;
// and of the X-Y relation outlier dialog of the regression results.

#include "plotselect/SelChoices.h"

#include <array>
#include <cstdint>
#include <string>

/// "Analysis of Variance": plot 0 "ANOVA Table", 1 "Multiple Comparisons".
struct SVarDlg {
    SPlotOutcome out;
    int32_t nPlot = 0;
    std::string sXVar, sYVar, sRefSams;
};
/// Effects "Overview": the significance-testing method (1 to 5).
struct SEffectOviewPage {
    SPlotOutcome out;
    int32_t nMethod = 0;
};
/// Effects "Response Details": plot type 0 "Line", 1 "Normal Probability".
struct SEffectDetailPage {
    SPlotOutcome out;
    std::string sYVar;
    int32_t nPlotType = 0;
    bool bFValues = false, bPValues = false, bTable = true;
    int32_t nMethod = 0;
};
/// Effects "Effect Details": the two X-variable list indices (from 0), effect 0 "Main Effect",
/// 1 "Interaction".
struct SEffectEffectPage {
    SPlotOutcome out;
    int32_t nXVar1Index = 0, nXVar2Index = 1;
    std::string sYVar;
    int32_t nEffKind = 0;
    int32_t nMethod = 0;
};
/// "Response Surface": surface type 0 "Mixture", 1 "Mixture/Process", 2 "Process"; axes as
/// indices among all X variables (-1: none).
struct SRSurfaceDlg {
    SPlotOutcome out;
    int32_t nSurfaceType = 2;
    bool bIncTable = true;
    int32_t nAxis1 = -1, nAxis2 = -1, nAxis3 = -1;
    int32_t nNoPCs = 0;
    std::string sYVar;
};
/// The design-plot dialog's six choice fields: 1 the response (0-based among the Y variables),
/// 2 to 4 the design variables on the cube's X, Y and Z axes (1-based among the X variables; a Z
/// of 0 draws the square of the first two), 5 what the corners show (0 the mean response, 1 the
/// number of runs), 6 the decimals of the means (0 to 6).
struct SDesignPlotDlg {
    SPlotOutcome out;
    std::array<int32_t, 6> anChoice{};
};
/// "X-Y Relation Outliers": 0 "Single", 1 "Double", 2 "Quadruple"; the components as interval text.
struct SRegOutDlg {
    SPlotOutcome out;
    int32_t nPlotKind = 0;
    std::string sPCs;
};
