/*
 * Holds the constant texts of the plots and turns plot values into short text. Two tables are
 * indexed directly, one by plot type and one by plot id, so their row order is part of their
 * meaning. The functions test the index before reading a table and answer a bad one with a fixed
 * fallback, some after a failed check and some silently. FormatPlotValue stands apart from the
 * tables: it picks the number of decimals from the size and sign of the value.
 */
#include "plotting/PlotTypes.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "numeric/Text.h"

#include <cmath>

namespace {

// Both pointers must be set in every row, since the look-ups build a std::string from them and
// that cannot take null.
struct SPlotTypeName {
    const char* sName;
    const char* sSection;
};

// The position is the plot type number, so a new type must go in at the place of its constant. The
// doubled backslash is a single one at run time. With fewer rows than NO_OF_PLOT_TYPES the array
// would still compile, but end in null pointers.
constexpr SPlotTypeName kPlotTypes[NO_OF_PLOT_TYPES] = {
    {"Line Plot", "Viewer\\LinePlot"},
    {"2D Scatter Plot", "Viewer\\2DScatterPlot"},
    {"3D Scatter Plot", "Viewer\\3DScatterPlot"},
    {"Histogram Plot", "Viewer\\HistogramPlot"},
    {"Matrix Plot", "Viewer\\MatrixPlot"},
    {"Normal Probability Plot", "Viewer\\CNDPlot"},
    {"Predicted with Deviation Plot", "Viewer\\PWDPlot"},
    {"Mean and Standard Plot", "Viewer\\MeanStdPlot"},
    {"Box Plot", "Viewer\\BoxPlot"},
    {"Design Plot", "Viewer\\DesignPlot"},
    {"Contour Cube plot", "Viewer\\ContourCubePlot"},
    {"Table Plot", "Viewer\\TablePlot"},
    {"Anova Table", "Viewer\\AnovaTable"},
    {"Effects Overview Table", "Viewer\\EffectsOverviewTable"},
    {"Detailed Effects Table", "Viewer\\DetailedEffectsTable"},
    {"Prediction Table", "Viewer\\PredictionTable"},
    {"Measured and Predicted Table", "Viewer\\MeasuredAndPredictedTable"},
    {"Response Surface Table", "Viewer\\RSTable"},
    {"Classification Table", "Viewer\\ClassificationTable"},
    {"Multiple Comparisons Plot", "Viewer\\MultipleComparisons"},
    {"Main Effects Plot", "Viewer\\MainEffects"},
    {"Interaction Effects Plot", "Viewer\\InteractionEffects"},
    {"Cross-Correlation Plot", "Viewer\\Cross-Correlation Plot"},
};

// Row n is plot identifier n.
constexpr SPlotHeader kHeaders[pidNoOfPlots] = {
    {"", {"", "", ""}},
    {"Scores", {"Samples", "", ""}},
    {"Scores", {"PC", "PC", ""}},
    {"Scores", {"PC", "PC", "PC"}},
    {"[XY]-loadings", {"[XY]-variables", "", ""}},
    {"[XY]-loadings", {"[XY]-variables", "", ""}},
    {"[XY]-loadings", {"PC", "PC", ""}},
    {"[XY]-loadings", {"PC", "PC", ""}},
    {"[XY]-loadings", {"PC", "PC", ""}},
    {"[XY]-loadings", {"PC", "PC", "PC"}},
    {"[XY]-loadings", {"PC", "PC", "PC"}},
    {"[XY]-loadings", {"PC", "PC", "PC"}},
    {"Residual Calibration Variance", {"PCs", "[XY]-variance", ""}},
    {"Residual Calibration Variance", {"PCs", "[XY]-variance", ""}},
    {"Residual Calibration Variance", {"PCs", "[XY]-variance", ""}},
    {"Residual Calibration Variance", {"PCs", "[XY]-variance", ""}},
    {"", {"Samples", "[XY]-residuals", ""}},
    {"", {"Samples", "[XY]-residuals", ""}},
    {"", {"Variables", "[XY]-residuals", ""}},
    {"", {"Variables", "[XY]-residuals", ""}},
    {"[XY]-residuals", {"[XY]-variables", "Samples", ""}},
    {"[XY]-residuals", {"[XY]-variables", "Samples", ""}},
    {"Influence", {"Leverage", "Residual X-variance", ""}},
    {"Influence", {"Leverage", "Residual Y-variance", ""}},
    {"Influence", {"Leverage", "Residual X-variance", "Residual Y-variance"}},
    {"Residual Sample Calibration Variance", {"Samples", "[XY]-variance", ""}},
    {"Residual Sample Calibration Variance", {"Samples", "[XY]-variance", ""}},
    {"", {"Predicted Y", "Y-residuals", ""}},
    {"Y-residuals vs Scores", {"PC", "Y-residuals", ""}},
    {"Y-residuals", {"Y-residuals", "", ""}},
    {"", {"Samples", "Calibration Leverage", ""}},
    {"", {"Measured Y", "Predicted Y", ""}},
    {"", {"X-variables", "Regression Coefficients", ""}},
    {"Regression Coefficients", {"X-variables", "Y-variables", ""}},
    {"", {"Variables", "Mean", ""}},
    {"Mean", {"Variables", "Groups", ""}},
    {"", {"Variables", "Standard Deviation", ""}},
    {"Standard Deviation", {"Variables", "Groups", ""}},
    {"", {"Variables", "Mean and SDev", ""}},
    {"", {"Variables", "Percentiles", ""}},
    {"Cross-Correlation", {"", "", ""}},
    {"ANOVA", {"", "", ""}},
    {"Multiple Comparisons", {"", "", ""}},
    {"", {"T Scores", "U Scores", ""}},
    {"Design Raw Data", {"Design Variable", "Design Variable", ""}},
    {"Calibration Leverage", {"Samples", "PCs", ""}},
    {"Regression Coefficients", {"X-variables", "t-values", ""}},
    {"", {"X-variables", "Effects", ""}},
    {"", {"Effects", "", ""}},
    {"Effects", {"", "", ""}},
    {"Predicted and Measured", {"", "", ""}},
    {"", {"Samples", "Predicted and Measured", ""}},
    {"Predicted and Measured", {"", "", ""}},
    {"Y-variable", {"X-variable", "X-variable", ""}},
    {"Y-variable", {"X-variable", "X-variable", "X-variable"}},
    {"Y-variable", {"", "", ""}},
    {"Sample Distances", {"Sample Distance to Model", "Sample Distance to Model", ""}},
    {"", {"Leverage", "Sample to Model Distance", ""}},
    {"", {"Leverage", "Si/S0", ""}},
    {"", {"Models", "Model Distance", ""}},
    {"", {"X-variables", "Discrimination Power", ""}},
    {"", {"X-variables", "Modeling Power", ""}},
    {"Classification Table", {"", "", ""}},
    {"", {"Samples", "Predicted Y", ""}},
    {"", {"Y Reference", "Predicted Y", ""}},
    {"Regression Coefficients", {"X-variables", "p-values", ""}},
    {"Regression Coefficients", {"X-variables", "Standard Error", ""}},
    {"Response Details", {"X-variables", "F-value", ""}},
    {"Response Details", {"X-variables", "p-value", ""}},
    {"Root Mean Square Error", {"PCs", "RMSE", ""}},
    {"[XY]-loading Weights", {"[XY]-variables", "", ""}},
    {"[XY]-loading Weights", {"PC", "PC", ""}},
    {"X-loading Weights and Y-loadings", {"PC", "PC", ""}},
    {"[XY]-loading Weights", {"PC", "PC", "PC"}},
    {"X-loading Weights and Y-loadings", {"PC", "PC", "PC"}},
    {"Raw Data", {"X-variable", "X-variable", ""}},
    {"Cross-Correlation", {"", "", ""}},
    {"Correlation", {"Scores", "X-variable", ""}},
    {"Scatter Effects", {"Mean", "", ""}},
    {"", {"Variables", "Precision", ""}},
    {"Effects Overview", {"", "", ""}},
    {"Predicted with Deviation", {"", "", ""}},
    {"Bi-plot", {"PC", "PC", ""}},
    {"", {"Residual X-variance", "Residual Y-variance", ""}},
    {"Residual Calibration Variance", {"[XY]-variables", "[XY]-variance", ""}},
    {"Residual Calibration Variance", {"[XY]-variables", "[XY]-variance", ""}},
    {"Main Effects", {"X-variable", "Y-variable", ""}},
    {"Interaction Effects", {"X-variable", "Y-variable", ""}},
    {"Scores", {"PC", "PC", ""}},
    {"Estimated Concentrations", {"Samples", "", ""}},
    {"Estimated Spectra      ", {"X-variables", "", ""}},
    {"Sample Residuals, MCR Fitting", {"Samples", "", ""}},
    {"Total Residuals, MCR Fitting", {"Components", "", ""}},
    {"Variable Residuals, MCR Fitting", {"X-Variables", "", ""}},
    {"Sample Residuals, PCA Fitting", {"Samples", "", ""}},
    {"Total Residuals, PCA Fitting", {"Components", "", ""}},
    {"Variable Residuals, PCA Fitting", {"X-Variables", "", ""}},
    {"Design Plot", {"", "", ""}},
};

} // namespace

// A type outside the table fails the check and gives an empty string. The check is passed the
// fixed text "FALSE" in place of the condition.
std::string GetStrPlotType(int32_t nPlotType)
{
    if (!VCHECK_EXPR(nPlotType >= 0 && nPlotType < NO_OF_PLOT_TYPES, "FALSE", "GetStrPlotType"))
        return {};
    return kPlotTypes[nPlotType].sName;
}

// Same range as GetStrPlotType but without a check: -1 quietly gives an empty string, so a caller
// that needs a section must test for that.
std::string GetPlotTypeSection(int32_t nPlotType)
{
    if (nPlotType < 0 || nPlotType >= NO_OF_PLOT_TYPES)
        return {};
    return kPlotTypes[nPlotType].sSection;
}

// Modes count from 1 to 6 while the array counts from 0, so mode 6 reads element 5. A mode outside
// the range fails the check and counts as not allowed.
bool tagSGAllows::IsAllowed(int32_t nMode) const
{
    if (!VCHECK_EXPR(nMode >= 1 && nMode <= 6, "FALSE", "tagSGAllows"))
        return false;
    return m_abAllowed[static_cast<size_t>(nMode - 1)];
}

void tagSGAllows::SetAllowed(int32_t nMode, bool b)
{
    // The write depends on the check, so a mode outside 1 to 6 changes no element.
    if (VCHECK_EXPR(nMode >= 1 && nMode <= 6, "FALSE", "tagSGAllows"))
        m_abAllowed[static_cast<size_t>(nMode - 1)] = b;
}

float SignificanceLevel(int32_t nIndex)
{
    // The index is a position in this list, not a level: index 1 gives 0.1 and index 6 gives 25.
    // Inserting a level would shift the meaning of the indices after it.
    static constexpr float kLevels[7] = {0.0f, 0.1f, 0.5f, 1.0f, 5.0f, 10.0f, 25.0f};
    // The fallback equals the level of index 4, so a caller cannot tell a bad index from that
    // choice by the result.
    if (!VCHECK_EXPR(nIndex >= 0 && nIndex <= 6, "FALSE", "SignificanceLevel"))
        return 5.0f;
    return kLevels[nIndex];
}

// The reference points into the constant table and stays valid for the whole run, so callers may
// hold it without copying.
const SPlotHeader& PlotHeaderRow(int32_t idPlot)
{
    // Row 0 has only empty texts, so an id out of range looks the same as id 0. No check fails
    // here; a caller that wants one makes it first, as SetPlotHeader does.
    if (idPlot < 0 || idPlot >= pidNoOfPlots)
        return kHeaders[0];
    return kHeaders[idPlot];
}

// Keeps the text about eight characters wide by giving up decimals as the whole part grows. Very
// large and very small magnitudes go to FormatFloat instead.
std::string FormatPlotValue(float fValue)
{
    // Must come first, or the missing-value marker would be formatted like an ordinary number.
    if (IsMiss(fValue))
        return std::string(1, 'm');
    // The thresholds compare the single-precision magnitude widened to double.
    const double a = static_cast<double>(std::fabs(fValue));
    const char* fmt = nullptr;
    // The two branches differ because a minus sign takes one place: negative values of 10 and more
    // get one decimal less than positive ones of the same size.
    if (fValue >= 0.0f) {
        // Zero is below 0.0001 and so goes to FormatFloat as well. So does 0.0001f, whose widened
        // value lies slightly under the double constant.
        if (a > 999999.9 || a < 0.0001)
            return FormatFloat(fValue, 1, 3);
        // Tested from the largest down, so the first match decides. 1234.5 passes 999.9999 but not
        // 9999.999, takes "%.3f" and becomes "1234.500", eight characters.
        fmt = a > 99999.99   ? "%.1f"
              : a > 9999.999 ? "%.2f"
              : a > 999.9999 ? "%.3f"
              : a > 99.99999 ? "%.4f"
              : a > 9.999999 ? "%.5f"
                             : "%f";
    } else {
        // The upper limit is a decade lower than for positive values: 100000 is still written as
        // "100000.0", while -100000 goes to FormatFloat.
        if (a > 99999.9 || a < 0.0001)
            return FormatFloat(fValue, 1, 3);
        // -1234.5 passes 999.999, takes "%.2f" and becomes "-1234.50", again eight characters.
        // Below 10 the plain "%f" keeps six decimals, so -1.5 becomes "-1.500000" with nine.
        fmt = a > 9999.99   ? "%.1f"
              : a > 999.999 ? "%.2f"
              : a > 99.9999 ? "%.3f"
              : a > 9.99999 ? "%.4f"
                            : "%f";
    }
    // Trailing zeros are kept, so 1.5 is written as "1.500000".
    return StrFormat(fmt, static_cast<double>(fValue));
}

void FormatPlotValue(float fValue, std::string& sOut)
{
    // Calls the one-argument overload above and finishes the text before sOut is touched, so an
    // exception while formatting leaves sOut as it was.
    std::string s = FormatPlotValue(fValue);
    sOut.swap(s);
}
