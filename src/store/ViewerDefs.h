#pragma once
// A user's default plot options: one CSubOpt per plot type, mirrored into the user's context
// directory below "Viewer" (one directory of 32 fields per plot type). Setting an option for one
// plot type spreads it to the related plot types of that option's group.

#include "store/SubOpt.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CDirectory;

class CViewerDefs {
public:
    /// Every plot type with its built-in options.
    CViewerDefs();
    virtual ~CViewerDefs() = default;
    CViewerDefs(const CViewerDefs&) = default;
    CViewerDefs& operator=(const CViewerDefs&) = default;

    /// Built-in options for every plot type, then SaveToContextDir.
    virtual void ResetToDefaults(CDirectory& ConDir);
    /// For each plot type: creates its directory and writes the 32 fields (a field of another kind
    /// under one of their names is replaced).
    void SaveToContextDir(CDirectory& ConDir);
    /// For each plot type: reads each field that exists with its kind, then CheckOptions. A field
    /// that does not read as its kind goes from the tree (its option keeps its default) and, with
    /// `pFailed`, is added there by its path ("Viewer\\LinePlot\\Residuals"); so is one whose value
    /// is out of range (CheckOptions repairs it; the next save writes the repaired value).
    void LoadFromContextDir(CDirectory& ConDir, std::vector<std::string>* pFailed = nullptr);

    /// Copies a plot type's defaults into `out`; without `bResultOpts` the caller's result options
    /// stay, without `bGroupOpts` its grouping options.
    void GetDefaultOptions(CSubOpt& out, int32_t nPlotType, bool bResultOpts, bool bGroupOpts) const;
    /// Takes options of `src` into the defaults through the group-spreading setters.
    void SetDefaultOptions(const CSubOpt& src, int32_t nPlotType, bool bResultOpts, bool bPlotLayout,
                           bool bGeneralOpts, bool bGroupByOne);
    /// nPlotLayout of PT_MAT or PT_1V.
    int32_t GetDefaultLayout(int32_t nPlotType) const;
    void SetDefaultLayout(int32_t nLayout, int32_t nPlotType);

    /// The options of one plot type (read-only; change them through the setters).
    const CSubOpt& GetOptions(int32_t nPlotType) const;
    /// The context-directory path of a plot type ("Viewer\LinePlot", ...).
    const std::string& GetConEntry(int32_t nPlotType) const;

    // Each setter takes the new value and the plot type that was edited and writes the value
    // into the plot types of that option's group.
    void Set_bGrid(bool v, int32_t t);
    void Set_bEqualScale(bool v, int32_t t);
    void Set_bCurveID(bool v, int32_t t);
    void Set_bVerticalLine(bool v, int32_t t);
    void Set_bConnectionLine(bool v, int32_t t);
    void Set_bPlotHeader(bool v, int32_t t);
    void Set_nPlotLayout(int32_t v, int32_t t);
    void Set_nMarkerLayout(int32_t v, int32_t t);
    void Set_MarkerName(const CNameDisplay& v, int32_t t);
    void Set_nNameSource(int32_t v, int32_t t);
    void Set_nLabelLayout(int32_t v, int32_t t);
    void Set_LabelName(const CNameDisplay& v, int32_t t);
    void Set_nOrientation(int32_t v, int32_t t);
    void Set_bSGEnable(bool v, int32_t t);
    void Set_bSGSepWithColor(bool v, int32_t t);
    void Set_nSGGroupBy(int32_t v, int32_t t);
    void Set_SGGroupVars(const std::string& v, int32_t t);
    void Set_SGValOfVarGroup(int32_t nKind, int32_t nNumber, int32_t t);
    void Set_nSGMarkerLayout(int32_t v, int32_t t);
    void Set_SGValOfVarMarker(int32_t nKind, int32_t nNumber, int32_t t);
    void Set_bShowPlotID(bool v, int32_t t);
    void Set_bShowPlotStat(bool v, int32_t t);
    void Set_bOutlierLimits(bool v, int32_t t);
    void Set_bRegressionLine(bool v, int32_t t);
    void Set_bTargetLine(bool v, int32_t t);
    void Set_bCalibration(bool v, int32_t t);
    void Set_bValidation(bool v, int32_t t);
    void Set_bXVariables(bool v, int32_t t);
    void Set_bYVariables(bool v, int32_t t);
    void Set_nVariance(int32_t v, int32_t t);
    void Set_nResiduals(int32_t v, int32_t t);
    void Set_nDrawLineStyle(int32_t v, int32_t t);
    void Set_nXVarMode(int32_t v, int32_t t);
    void Set_bAbsAlignment(bool v, int32_t t);

private:
    std::array<CSubOpt, NUM_PLOT_TYPES> SubviewOptions;
    std::array<std::string, NUM_PLOT_TYPES> ConEntries;
};
