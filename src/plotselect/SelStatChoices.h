#pragma once
// The confirmed choices of the pages of the "Statistics" sheet as the statistics record reads
// them: general, compressed, group, scatter and cross-correlation pages.

#include "plotselect/SelChoices.h"

#include <array>
#include <cstdint>
#include <string>

/// Page templates of the sheet.
inline constexpr int32_t IDD_STAT_GENERAL = 14018, IDD_STAT_COMPRESSED = 14019, IDD_STAT_GROUP = 14020,
                         IDD_STAT_SCATTER = 14022, IDD_STAT_CROSSCORR = 14067;

/// The group boxes and group definition the general and compressed pages share.
struct SStatGroups {
    bool bDesign = false;
    bool bCenter = false;
    bool bRef = false;
    bool bAll = true;
    int32_t nGroupDef = 0;  ///< 0 the groups of the levelled variables typed, 1 all subgroups
    std::string sGroupVars; ///< levelled-variable numbers as an interval text
};

/// "Plot" 0 Mean, 1 Standard Deviation, 2 Mean and Std. Dev., 3 Percentiles, 4 Precision; "Plot
/// Type" 0 Line, 1 Matrix.
struct SStatGenPage {
    SPlotOutcome out;
    int32_t nPlot = 2;
    int32_t nPlotType = 0;
    SStatGroups groups;
};

struct SStatCompPage {
    SPlotOutcome out;
    SStatGroups groups;
};

/// The levelled variable of each of the four plots.
struct SStatGroupPage {
    SPlotOutcome out;
    std::array<int32_t, 4> anVar{};
};

/// The samples plotted against the mean of all samples, as typed.
struct SStatScatPage {
    SPlotOutcome out;
    std::string sSamples;
};

struct SStatCorrPage {
    SPlotOutcome out;
    bool bTable = true;
    bool bMatrix = true;
};
