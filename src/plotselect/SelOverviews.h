#pragma once
// The records of the four-pane overviews (PCA, regression, response surface, three-way
// regression), of the sample outliers and of the curve-resolution plots. Their bounds are ranges
// (SelRanges.h); the curve resolution keeps the row and column sets of its profile and residual
// matrices beside its component range.

#include "plotselect/SelRanges.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSelPcaOviewPlot : public CSelRangedPlot {
public:
    /// Bounds from "Tai" (30) and "Pax" (27); the scores of the first two components and the
    /// recommended number of components for the influence pane.
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SPcaOviewDlg& dlg);
    SPcaOviewDlg GetDialog() const { return {CurrentOutcome(), m_sScoresPC1, m_sScoresPC2, m_sInfluencePC}; }

    bool GetSpectra() const { return m_bSpectra; }
    const std::string& GetScoresPC1() const { return m_sScoresPC1; }
    const std::string& GetScoresPC2() const { return m_sScoresPC2; }
    const std::string& GetInfluencePC() const { return m_sInfluencePC; }
    const std::array<CVectorSpec, 2>& GetScores() const { return m_vsScores; }
    const std::array<CVectorSpec, 2>& GetXLoad() const { return m_vsXLoad; }
    const CVectorSpec& GetLeverage() const { return m_vsLeverage; }
    const CVectorSpec& GetResXCal() const { return m_vsResXCal; }
    const CVectorSpec& GetResXCalTot() const { return m_vsResXCalTot; }
    const CVectorSpec& GetResXValTot() const { return m_vsResXValTot; }

private:
    bool m_bSpectra = false;
    std::string m_sScoresPC1, m_sScoresPC2, m_sInfluencePC;
    std::array<CVectorSpec, 2> m_vsScores, m_vsXLoad;
    CVectorSpec m_vsLeverage, m_vsResXCal, m_vsResXCalTot, m_vsResXValTot;
};

/// What the two-way and three-way regression overviews share: the result's flags, the scores
/// and predicted-versus-measured choices, the general parameter, and the panes of the scores,
/// the total Y validation residuals and predicted and measured Y.
class CSelRegOviewBase : public CSelRangedPlot {
public:
    void SetGenParam(const std::string& s) { m_sGenParam = s; }
    const std::string& GetGenParamText() const { return m_sGenParam; }

    bool GetSpectra() const { return m_bSpectra; }
    bool GetShowRegCoef() const { return m_bShowRegCoef; }
    bool GetWeighted() const { return m_bWeighted; }
    const std::string& GetScoresPC1() const { return m_sScoresPC1; }
    const std::string& GetScoresPC2() const { return m_sScoresPC2; }
    const std::string& GetPvsMPC() const { return m_sPvsMPC; }
    const std::array<CVectorSpec, 2>& GetScores() const { return m_vsScores; }
    const CVectorSpec& GetResYValTot() const { return m_vsResYValTot; }
    const CVectorSpec& GetPredCal() const { return m_vsPredCal; }
    const CVectorSpec& GetMeasured() const { return m_vsMeasured; }

protected:
    /// Spectra, the coefficient pane offered, weighted: from the result.
    void TakeFlags(CResData& res);
    /// The defaults once the bounds are read: the scores of the first two components, the
    /// recommended number of components for predicted versus measured (also the general
    /// parameter), the first Y variable.
    void TakeDefaults(CResData& res);
    /// The choices of a confirmed dialog; the smallest Y variable chosen.
    template <class Dlg>
    int32_t TakeChoices(const Dlg& dlg)
    {
        CSelPreDefPlot::SetPlotSel(dlg.out);
        m_sScoresPC1 = dlg.sPC1;
        m_sScoresPC2 = dlg.sPC2;
        m_sPvsMPC = dlg.sPvsMPC;
        m_sYVar = dlg.sYVar;
        return SmallestMember(dlg.sYVar);
    }
    /// The shared panes of Y variable nY (the texts sYVar) from the choices.
    void BuildSharedPanes(int32_t nY, const std::string& sYVar);

    bool m_bSpectra = false, m_bShowRegCoef = true, m_bWeighted = true;
    std::string m_sScoresPC1, m_sScoresPC2, m_sPvsMPC;
    std::string m_sGenParam;
    std::string m_sYVar;
    std::array<CVectorSpec, 2> m_vsScores;
    CVectorSpec m_vsResYValTot, m_vsPredCal, m_vsMeasured;
};

class CSelRegOviewPlot : public CSelRegOviewBase {
public:
    /// Bounds and Y names from the coefficients ("BW" 42, or "B" 39 of an unweighted result) and
    /// the samples of "yPredCal" (45).
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SRegOviewDlg& dlg);
    SRegOviewDlg GetDialog() const;

    bool GetDesignData() const { return m_bDesignData; }
    const std::array<CVectorSpec, 2>& GetXLoad() const { return m_vsXLoad; }
    const CVectorSpec& GetRegCoef() const { return m_vsRegCoef; }

private:
    bool m_bDesignData = false;
    std::array<CVectorSpec, 2> m_vsXLoad;
    CVectorSpec m_vsRegCoef;
};

class CSelRSOviewPlot : public CSelRangedPlot {
public:
    /// The responses of "AnovaTab" (75) of a response-surface result; another kind of result fails
    /// "CSelRSOviewPlot::ReInit,1" and is not read.
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SRSOviewDlg& dlg);
    /// The record's choice; before it has one, the first response the model used.
    SRSOviewDlg GetDialog() const;

    int32_t GetYVar() const { return m_nYVar; }
    int32_t GetModelType() const { return m_nModelType; }
    const CSet& GetKeepOutYVarSet() const { return m_KeepOutYVarSet; }
    const CVectorSpec& GetYResid() const { return m_vsYResid; }
    const CVectorSpec& GetStudentRes() const { return m_vsStudentRes; }

private:
    int32_t m_nYVar = 0;
    int32_t m_nModelType = 0;
    CSet m_KeepOutYVarSet;
    CVectorSpec m_vsYResid, m_vsStudentRes;
};

class CSelRegOviewPlot3D : public CSelRegOviewBase {
public:
    /// Bounds from the coefficients of the suggested number of components and from "yPredCal".
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SRegOviewDlg3D& dlg);
    SRegOviewDlg3D GetDialog() const;

    int32_t GetXVarMode() const { return m_nXVarMode; }
    const std::array<CVectorSpec, 2>& GetLoadWtPri() const { return m_vsLoadWtPri; }
    const std::array<CVectorSpec, 2>& GetLoadWtSec() const { return m_vsLoadWtSec; }
    const std::array<CVectorSpec, 2>& GetYLoad() const { return m_vsYLoad; }
    const CVectorSpec& GetResYValVar() const { return m_vsResYValVar; }
    const CVectorSpec& GetPredVal() const { return m_vsPredVal; }

private:
    int32_t m_nXVarMode = 0;
    std::array<CVectorSpec, 2> m_vsLoadWtPri, m_vsLoadWtSec, m_vsYLoad;
    CVectorSpec m_vsResYValVar, m_vsPredVal;
};

class CSelSampOutPlot : public CSelRangedPlot {
public:
    /// Bounds from the leverages "Hi" (33).
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SSampOutDlg& dlg);
    SSampOutDlg GetDialog() const { return {CurrentOutcome(), m_sScoresPC1, m_sScoresPC2, m_sInfluencePC}; }

    bool GetHasY() const { return m_bHasY; }
    const std::string& GetScoresPC1() const { return m_sScoresPC1; }
    const std::string& GetScoresPC2() const { return m_sScoresPC2; }
    const std::string& GetInfluencePC() const { return m_sInfluencePC; }
    const CVectorSpec& GetScores1() const { return m_vsScores1; }
    const CVectorSpec& GetScores2() const { return m_vsScores2; }
    const CVectorSpec& GetLeverage() const { return m_vsLeverage; }
    const CVectorSpec& GetResXCal() const { return m_vsResXCal; }
    const CVectorSpec& GetResYCal() const { return m_vsResYCal; }
    const CVectorSpec& GetResXVal() const { return m_vsResXVal; }
    const CVectorSpec& GetResYVal() const { return m_vsResYVal; }

private:
    bool m_bHasY = false;
    std::string m_sScoresPC1, m_sScoresPC2, m_sInfluencePC;
    CVectorSpec m_vsScores1, m_vsScores2, m_vsLeverage, m_vsResXCal, m_vsResYCal, m_vsResXVal, m_vsResYVal;
};

/// Curve resolution: estimated concentrations and spectra, and the sample, variable and total
/// residuals of the resolution and of the PCA fit. Profiles are counted from 0 (the first profile
/// is 0); the columns of the per-component matrices may start elsewhere, and the profiles are
/// moved onto them.
class CSelMcrOviewPlot : public CSelRangedPlot {
public:
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SMcrOviewDlg& dlg);
    void SetPlotSel(const SMcrEstimConcDlg& dlg);
    void SetPlotSel(const SMcrEstimSpecDlg& dlg);
    void SetPlotSel(const SMcrFitting& page);
    void SetPlotSel(const SMcrPcaFitting& page);
    SMcrOviewDlg GetOverviewDialog() const { return {CurrentOutcome(), NumText(m_r.nSuggestedPC)}; }
    SMcrEstimConcDlg GetConcDialog() const
    {
        return {CurrentOutcome(), NumText(m_r.nSuggestedPC), m_sProfiles};
    }
    SMcrEstimSpecDlg GetSpecDialog() const
    {
        return {CurrentOutcome(), NumText(m_r.nSuggestedPC), m_sProfiles};
    }
    SMcrFitting GetFittingPage() const;
    SMcrPcaFitting GetPcaFittingPage() const;

    int32_t GetOptPC() const { return m_r.nSuggestedPC; }
    const CSet& GetConcColSet() const { return m_conc.cols.set; }
    const CSet& GetConcRowSet() const { return m_conc.rows.set; }
    const CSet& GetSpecColSet() const { return m_spec.cols.set; }
    const CSet& GetSpecRowSet() const { return m_spec.rows.set; }
    const CSet& GetSamResColSet() const { return m_samRes.cols.set; }
    const CSet& GetSamResRowSet() const { return m_samRes.rows.set; }
    const CSet& GetVarResRowSet() const { return m_varRes.rows.set; }
    const CSet& GetVarResColSet() const { return m_varRes.cols.set; }
    bool GetGuessConc() const { return m_bGuessConc; }
    bool GetInitialGuess() const { return m_bInitialGuess; }
    const std::string& GetNumComp() const { return m_sNumComp; }
    const CVectorSpec& GetConcSpec() const { return m_ConcSpec; }
    const CVectorSpec& GetSpecSpec() const { return m_SpecSpec; }
    const CVectorSpec& GetSamResSpec() const { return m_SamResSpec; }
    const CVectorSpec& GetVarResSpec() const { return m_VarResSpec; }
    const CVectorSpec& GetTotResSpec() const { return m_TotResSpec; }
    const CVectorSpec& GetPcaSamResSpec() const { return m_PcaSamResSpec; }
    const CVectorSpec& GetPcaVarResSpec() const { return m_PcaVarResSpec; }
    const CVectorSpec& GetPcaTotResSpec() const { return m_PcaTotResSpec; }
    const std::string& GetProfiles() const { return m_sProfiles; }
    int32_t GetMaxProfile() const { return m_nMaxProfile; }
    bool GetOverview() const { return m_bOverview; }
    bool GetVarResid() const { return m_bVarResid; }
    bool GetSamResid() const { return m_bSamResid; }
    bool GetTotResid() const { return m_bTotResid; }
    bool GetConc() const { return m_bConc; }
    bool GetSpec() const { return m_bSpec; }

private:
    /// The rows and columns of one of the matrices: concentrations and spectra (rows samples or
    /// variables, columns profiles) and the sample and variable residuals.
    struct SRowsCols {
        SSelRange rows, cols;
    };
    /// The bounds of m into b, rows first or (bColsFirst) columns first.
    static void TakeRowsCols(const CMatrix& m, SRowsCols& b, bool bColsFirst);
    /// Row and column sets of the concentrations and spectra of n components; false after a
    /// report.
    bool ReadProfiles(int32_t n);
    /// The columns a profiles text (counted from 0) names in a matrix whose columns start at
    /// nFirstCol.
    static std::string ProfileColumns(const std::string& sProfiles, int32_t nFirstCol);
    void BuildResiduals(bool bPca);
    /// The concentrations (bConc) or spectra page: the profiles of the chosen number of components.
    void SetProfilesPage(const SPlotOutcome& out, const std::string& sNumComp, const std::string& sProfiles,
                         bool bConc);
    /// The curve-resolution (mode 0) or PCA (mode 1) fitting page.
    void SetFittingPage(const SPlotOutcome& out, const std::string& sNumComp, bool bVar, bool bSam, bool bTot,
                        bool bPca);

    SRowsCols m_conc, m_spec, m_samRes, m_varRes;
    bool m_bGuessConc = false, m_bInitialGuess = false;
    std::string m_sNumComp;
    CVectorSpec m_ConcSpec, m_SpecSpec, m_SamResSpec, m_VarResSpec, m_TotResSpec;
    CVectorSpec m_PcaSamResSpec, m_PcaVarResSpec, m_PcaTotResSpec;
    std::string m_sProfiles;
    int32_t m_nMaxProfile = 0;
    bool m_bOverview = true;
    bool m_bVarResid = false, m_bSamResid = false, m_bTotResid = false;
    bool m_bConc = false, m_bSpec = false;
};
