#pragma once
// The plot-selection records of designed-experiment results: analysis of variance (ANOVA table
// or multiple comparison), the effects of a two-level analysis (overview, response details,
// effect details), the response surface (variables, statistics, axis ranges and fixed values, the
// most significant variables, the mixture information) and the design plot.
//
// Every ReInit starts the record's lists afresh; the names are text copies.

#include "plotselect/SelDesignChoices.h"
#include "plotselect/SelPreDefPlot.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CVarProps;

/// What the designed-experiment records share: the X columns (first, last main, last) and Y
/// variables with their names, and the steps that read them. The fields are public as the
/// records' own.
class CSelDesignedBase : public CSelPreDefPlot {
public:
    int32_t m_nFirstXVar = 0, m_nLastMainXVar = -1, m_nLastXVar = -1;
    std::vector<std::string> m_lXVarNames;
    int32_t m_nFirstYVar = 0, m_nLastYVar = -1;
    std::vector<std::string> m_lYVarNames;

protected:
    /// The start of every ReInit: the base's, then the X and Y names emptied; false without a
    /// result.
    bool StartReInit(const std::string& sName, CResData* pRes);
    /// The columns of m (of view) as the X variables with their names; with res also the last
    /// main X variable (first + the result's number of main variables - 1).
    void TakeXColumns(const CMatrixInfo& view, const CMatrix& m, const CResData* res = nullptr);
    /// The columns of m (of view) as the Y variables with their names.
    void TakeYColumns(const CMatrixInfo& view, const CMatrix& m);
};

class CSelVarPlot : public CSelDesignedBase {
public:
    /// Reference bounds from "yReference" (4), X bounds from the result, X names from "xRaw" (1),
    /// responses from the planes of "AnovaTab" (75); multiple comparison for a multi-level
    /// analysis of effects only.
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SVarDlg& dlg);
    SVarDlg GetDialog() const;

    CSelVarPlot()
    {
        m_nFirstXVar = 1;
        m_nLastXVar = 0;
    }

    int32_t m_nXVarNo = 0, m_nYVarNo = 0;
    int32_t m_nFirstRefSam = 0, m_nLastRefSam = 0;
    CSet m_RefSamSet, m_KeepOutRefSamSet;
    int32_t m_nPlot = 0;
    std::string m_sRefSams;
    bool m_bMultComp = false;
};

class CSelEffectPlot : public CSelDesignedBase {
public:
    /// Bounds and names from "Effects" (67) and "xRaw" (1), the main variables' statistics over the
    /// samples not kept out, and the default testing method and pages.
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SEffectOviewPage& page);
    void SetPlotSel(const SEffectDetailPage& page);
    void SetPlotSel(const SEffectEffectPage& page);
    SEffectOviewPage GetOviewPage() const { return {CurrentOutcome(), m_nOviewMethod}; }
    SEffectDetailPage GetDetailPage() const;
    SEffectEffectPage GetEffectPage() const;

    CSet m_EffectSet;
    CSet m_YVarSet;
    std::vector<CVarValueRec> m_pVarValues;
    int32_t m_nOviewMethod = 0;
    int32_t m_nDetailYVarNo = 0;
    int32_t m_nDetailPlotType = 0;
    bool m_bDetailFValues = false, m_bDetailPValues = false, m_bDetailTable = true;
    int32_t m_nDetailMethod = 0;
    int32_t m_nDetailPT = PT_1V;
    CVectorSpec m_DetailPValSpec, m_DetailEffectSpec, m_DetailFValSpec;
    int32_t m_nEffYVarNo = 0;
    int32_t m_nEffKind = 0;
    int32_t m_nEffXVar1 = 1, m_nEffXVar2 = 2;
    int32_t m_nEffMethod = 0;
    int32_t m_nEffPT = PT_MAIN_EFF;
    std::vector<std::string> m_asEffectNames;
    CVectorSpec m_EffEffectSpec;

private:
    CVectorSpec EffectsSpec(const char* sMatrix, int32_t nCode, int32_t nPlane,
                            const std::string& sYVar) const;
};

/// The axis ranges and fixed values that the response-surface "Configure" dialog edits: a copy
/// taken from the record, handed back on OK.
struct SRSurfConfigure {
    std::vector<CVarValueRec> ranges;
    std::vector<CVarNameRec> settings;
};

class CSelRSurfPlot : public CSelDesignedBase {
public:
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SRSurfaceDlg& dlg);
    /// A copy of the ranges and settings for the "Configure" dialog.
    SRSurfConfigure BeginConfigure() const { return {m_pVarRanges, m_pVarSettings}; }
    /// Takes the edited copy on OK; a copy of other sizes is refused (false).
    bool TakeConfigure(const SRSurfConfigure& c);
    /// The axes a surface type starts on for a response (index from 0): the most significant
    /// mixture or process variables as indexes from 0, -1 where none is known.
    std::array<int32_t, 3> DefaultAxes(int32_t nSurfaceType, int32_t nYIndex) const;
    /// The stored choice as the dialog hands it over; axes not chosen yet take their defaults.
    SRSurfaceDlg GetDialog() const;

    std::vector<const CVarProps*> m_xVarProps;
    CSet m_KeepOutXVarSet;
    std::vector<CVarValueRec> m_pVarValues, m_pVarRanges;
    std::vector<CVarNameRec> m_pVarSettings;
    std::vector<CVarIndexRec> m_pMSProcVars, m_pMSMixVars;
    CSet m_KeepOutYVarSet;
    bool m_bSurfaceAvailable = false;
    bool m_bDesignVars = false;
    const CMatrix* m_pMLConstraints = nullptr;
    float m_fMixSum = -1.0f;
    int32_t m_nSurfaceKind = 0;
    int32_t m_nSurfaceType = -1;
    bool m_bIncTable = true;
    int32_t m_nAxis1 = -1, m_nAxis2 = -1, m_nAxis3 = -1;
    int32_t m_nYVar = 1;
    bool m_bUsesPCs = false;
    int32_t m_nNumPCs = 0, m_nNoPCs = 0;
};

/// The design plot: a cube of three design variables (a square of two) with the mean response or
/// the number of runs at each corner. m_nCubeChoice holds the dialog's fields 1, 6, 5, 2, 3, 4
/// (response, decimals, corner content, the three axes); m_pAxisVars each response's axes.
class CSelDesignPlot : public CSelDesignedBase {
public:
    void ReInit(const std::string& sName, CResData* pRes) override;
    /// Takes the dialog's fields; the axes chosen also become the response's axes.
    void SetPlotSel(const SDesignPlotDlg& dlg);
    /// The X variables a cube can take as axes (1-based): the main ones that are not kept out and
    /// are continuous, or category variables of two levels.
    std::vector<int32_t> AxisCandidates() const;
    /// The dialog's fields from the record: the response's axes where the record holds none (or
    /// one that is no candidate, or the same twice), then the first candidates; decimals 0 to 6.
    SDesignPlotDlg GetDialog() const;
    /// The axes of a response (0-based) as the dialog shows them (see GetDialog).
    std::array<int32_t, 3> AxesOf(int32_t nResponse, const std::array<int32_t, 3>& chosen) const;

    int32_t m_nNumMainXVar = 0;

    std::vector<const CVarProps*> m_lXVarProps;
    CSet m_UsedXVarSet;
    std::vector<CVarValueRec> m_pVarValues, m_pVarRanges;
    std::vector<CVarNameRec> m_pVarSettings;
    std::vector<CVarIndexRec> m_pAxisVars;
    std::array<int32_t, 6> m_nCubeChoice{};
};

/// The X-Y relation outliers of PLS1, PLS2 and three-way PLS: Y scores against X scores of one, two
/// or four components.
class CSelRegOutPlot : public CSelPreDefPlot {
public:
    /// Components from the rows of "Tai" (30), samples from its columns; plot kind "Single".
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SRegOutDlg& dlg);
    SRegOutDlg GetDialog() const { return {CurrentOutcome(), m_nPlotKind, m_sPCs}; }

    int32_t m_nPlotKind = 0;
    std::string m_sPCs;
    int32_t m_nFirstPC = 0, m_nLastPC = -1, m_nOptimalPC = 0;
    CSet m_SamSet;
    std::array<CVectorSpec, 4> m_TSpec, m_USpec;
};

/// Registers the analysis-of-variance, effects, response-surface, design and regression-outlier
/// records.
void RegisterDesignSelRecords();
