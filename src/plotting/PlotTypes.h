#pragma once
// The plot types, document types, sample-grouping modes, significance levels and plot identifiers
// that every viewer shares, the plot header table (a title and three axis texts per predefined
// plot) and the formatting of one value for plot labels and numeric tables.

#include "base/Codes.h"
#include "store/SubOpt.h"

#include <array>
#include <cstdint>
#include <string>

/// The plot types (PT_1V ... PT_NUM_CROSSCORR) are those of the plot options (store/SubOpt.h).
inline constexpr int32_t NO_OF_PLOT_TYPES = NUM_PLOT_TYPES;

/// The display name of a plot type; another code fails "GetStrPlotType" and gives "".
std::string GetStrPlotType(int32_t nPlotType);
/// The user's default-options section of a plot type ("Viewer\LinePlot", ...); "" for another code.
std::string GetPlotTypeSection(int32_t nPlotType);

/// Document types of a viewer.
inline constexpr int32_t PM_PREDEFINED = 20, PM_GENERAL = 21, PM_DATA = 22;

/// Sample-grouping modes (1 to 6).
inline constexpr int32_t SG_CVS = 2, SG_REFERENCE = 3, SG_DESIGN = 4, SG_VALOFVAR = 5, SG_MODE6 = 6;
/// Which grouping modes a document offers, one flag per mode 1 to 6.
struct tagSGAllows {
    std::array<bool, 6> m_abAllowed{};
    /// The flag of modes 1 to 6; another mode fails "tagSGAllows" and answers false.
    bool IsAllowed(int32_t nMode) const;
    void SetAllowed(int32_t nMode, bool b);
};

/// Variable kinds of grouping and markers by value of a variable.
inline constexpr int32_t VAR_TYP_X = 0, VAR_TYP_Y = 1, VAR_TYP_LEVELLED = 3;

/// Significance levels of classification limits: SLT_POINTONE 1 ... SLT_TWENTYFIVE 6 (base/Codes.h).
/// The level in percent of an index 0 to 6; another index fails "SignificanceLevel" and gives 5.0.
float SignificanceLevel(int32_t nIndex);

/// Response-surface grid size (25 by 25 nodes).
inline constexpr int32_t RESP_SURF_DIM = 25;

/// Plot identifiers: 0 no predefined plot, 1 to 97 the predefined plots (97 the design plot), 98
/// the bound.
inline constexpr int32_t pidUNDEFINED = 0, pidDesignPlot = 97, pidNoOfPlots = 98;

/// One row of the plot header table.
struct SPlotHeader {
    const char* sTitle;
    const char* sAxis[3];
};
/// Row `idPlot` (0 to 97) of the plot header table; row 0 (all empty) for another id.
const SPlotHeader& PlotHeaderRow(int32_t idPlot);

/// The text of one value for plot labels and numeric tables: "m" for a missing value, the general
/// float format for very large or very small magnitudes, else fixed decimals by magnitude.
void FormatPlotValue(float fValue, std::string& sOut);
std::string FormatPlotValue(float fValue);
