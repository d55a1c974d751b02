#pragma once
// The builders of the predefined plot families: from a family's selection record each decides
// which pane gets which plot ID, plot type and vector specifications, and returns the plot format
// (PV_SINGLE, PV_DOUBLE or PV_QUAD). Two-way results in Builders.cpp, three-way ones in
// Builders3D.cpp.

#include "predefplots/PredefDoc.h"

#include <cstdint>
#include <string>
#include <vector>

using PredefBuilder = int32_t (*)(IPredefDoc& doc, int32_t nSubView, bool bAdd);

/// The builder of a plot number (1 to 29); null for 10, 11 and numbers outside.
PredefBuilder FindPredefBuilder(int32_t nPlotNumber);

/// The text shown by the plot numbers whose families are not built yet.
inline constexpr const char* kPlotNotImplemented = "Not Implemented";
inline constexpr const char* kContourCubeNotImplemented = "Contour Cube not implemented";
/// The statistics sheet's correlation page, which no sheet offers.
inline constexpr int32_t kStatCorrelationPage = 14021;

/// A component number typed as text, within [nLo, nHi]: a text without leading digits or below
/// nLo gives nLo, one above nHi gives nHi. With nHi < nLo (no components) nLo.
int32_t ClampComponents(const std::string& sText, int32_t nLo, int32_t nHi);

int32_t DoPlotScores(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotLoadings(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotErrorMeasures(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotResiduals(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotLeverage(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotPredictedVsMeasured(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotRegressionCoefficients(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotRegressionOutliers(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotPrediction(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotClassification(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotLoadingWeights(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotScoresAndLoadings(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotRegressionAndPrediction(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotPCAOverview(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotRegressionOverview(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotResponseSurfaceOverview(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotSampleOutliers(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotImportantVariables(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotNotImplemented(IPredefDoc& doc, int32_t nSubView, bool bAdd);

// Statistics, designed experiments and curve resolution.
int32_t DoPlotStatistics(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotAnalysisOfVariance(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotEffects(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotResponseSurface(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotMcrOverview(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotMcrResiduals(IPredefDoc& doc, int32_t nSubView, bool bAdd);
/// Plot 15: the design plot of the record's response and axes in one pane (the choices left in the
/// document data: response, the three axes, and in the two plot parameters what the corners
/// show and the decimals).
int32_t DoPlotDesign(IPredefDoc& doc, int32_t nSubView, bool bAdd);

/// The 1-based number of the first effect name holding the two-letter word of design variables
/// nFirst and nSecond (1-based entries of the list; each letter follows the first "(" of its name,
/// or is its first character without one), in either order; 0 when a variable has no entry or
/// letter, or no name holds the word.
int32_t InteractionEffectNumber(const std::vector<std::string>& names, int32_t nFirst, int32_t nSecond);

// Three-way results.
int32_t DoPlotLoadingWeights3D(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotScoresAndLoadingWeights(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotResiduals3D(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotPrediction3D(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotRegressionOverview3D(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotRegressionCoefficients3D(IPredefDoc& doc, int32_t nSubView, bool bAdd);
int32_t DoPlotImportantVariables3D(IPredefDoc& doc, int32_t nSubView, bool bAdd);

/// The plot ID of the two-dimensional loadings (bWeights: loading weights) for the X and Y
/// choice: 8/6/7 (72/71/7); nDims 3 gives 11/9/10 (74/73/10), nDims 1 the line IDs 4/5 (70/5).
int32_t LoadingsPlotID(int32_t nDims, bool bX, bool bY, bool bWeights);
