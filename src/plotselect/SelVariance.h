#pragma once
// The variance record: explained or residual variance of X and Y against the number of
// components, in total and per variable, for calibration and validation, and the RMSE; the
// three-way pages fill other members of the same record. Its bounds are ranges (SelRanges.h); a
// three-way result keeps its primary X variables in the X range.

#include "plotselect/SelRanges.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSelErrPlot : public CSelRangedPlot {
public:
    /// Bounds from the residual X variance per variable (15) and, when present, the Y one (17); a
    /// three-way PLS result takes primary and secondary X bounds and names. Name lists are emptied
    /// first.
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSet(const SErrXorYPage& page);
    void SetPlotSet(const SErrXandYPage& page);
    void SetPlotSet(const SErrRmsePage& page);
    void SetPlotSet(const SErrXorYPage3D& page);
    void SetPlotSet(const SErrX1andX2Page& page);
    /// The current choice of each page (variable texts: the last confirmed, else all variables).
    SErrXorYPage GetXorYPage() const;
    SErrXandYPage GetXandYPage() const;
    SErrRmsePage GetRmsePage() const;
    SErrXorYPage3D GetXorYPage3D() const;
    SErrX1andX2Page GetX1andX2Page() const;

    const CSet& GetKeepOutXVarSet() const { return m_KeepOutXVarSet; }
    const CSet& GetKeepOutSecXVarSet() const { return m_KeepOutSecXVarSet; }
    const CSet& GetKeepOutYVarSet() const { return m_KeepOutYVarSet; }
    bool GetHasY() const { return m_bHasY; }
    int32_t GetVarType() const { return m_nVarType; }
    bool GetTotal() const { return m_bTotal; }
    bool GetVarsGiven() const { return m_bVarsGiven; }
    const std::array<CVectorSpec, 4>& GetOneVarSpec() const { return m_OneVarSpec; }
    int32_t GetPlotType() const { return m_nPlotType; }
    bool GetXTotal() const { return m_bXTotal; }
    bool GetYTotal() const { return m_bYTotal; }
    bool GetYVarsGiven() const { return m_bYVarsGiven; }
    bool GetXVarsGiven() const { return m_bXVarsGiven; }
    const std::array<CVectorSpec, 8>& GetTwoVarSpec() const { return m_TwoVarSpec; }
    const std::array<CVectorSpec, 2>& GetRmseSpec() const { return m_RmseSpec; }
    bool GetPriXTotal() const { return m_bPriXTotal; }
    bool GetSecXTotal() const { return m_bSecXTotal; }
    bool GetPriXVarsGiven() const { return m_bPriXVarsGiven; }
    bool GetSecXVarsGiven() const { return m_bSecXVarsGiven; }
    const std::array<CVectorSpec, 8>& GetPriSecSpec() const { return m_PriSecSpec; }
    int32_t GetPriXVarNo() const { return m_nPriXVarNo; }
    int32_t GetSecXVarNo() const { return m_nSecXVarNo; }
    CSet GetPriXVarSelSet() const { return m_PriXVarSelSet; }
    CSet GetSecXVarSelSet() const { return m_SecXVarSelSet; }

private:
    /// One row of the name table: calibration total, validation total, calibration and validation
    /// per variable.
    enum ERow { X, Y, X3D, PRI3D, SEC3D };
    struct SName {
        const char* sName;
        int32_t nCode;
    };
    /// Name and code of entry k (0 to 3) of a row for a variance type; an empty name and code 0 for
    /// a type other than 0 and 1.
    static SName Name(ERow row, int32_t k, int32_t nVarianceType);
    std::string PCRange() const;
    CVectorSpec Total(SName n, int32_t nFixedDim, int32_t nTotalDim) const;
    CVectorSpec PerVar(SName n, int32_t nFixedDim, int32_t nFixedIndex, int32_t nVarDim,
                       const std::string& sVars, int32_t nKind, const std::string& sPCs) const;
    /// Calibration and validation totals, then calibration and validation per variable sVars of
    /// kind nKind, of a row at variance type t: four specifications from pSpecs on.
    void FourSpecs(CVectorSpec* pSpecs, ERow row, int32_t t, const std::string& sVars, int32_t nKind) const;
    /// What the X-or-Y and X-and-Y pages (two-way and three-way) confirm first: the outcome, the
    /// mode, the variance type and the variable texts.
    template <class Page>
    void TakeTexts(const Page& page, int32_t nMode)
    {
        CSelPreDefPlot::SetPlotSel(page.out);
        m_nMode = nMode;
        m_nVarianceType = page.nVarianceType;
        m_sXVarText = page.sXVarSet;
        m_sYVarText = page.sYVarSet;
    }
    void ReInitTwoWay(CResData& res);
    void ReInitThreeWay(CResData& res);
    void ReInitY(CResData& res);

    CSet m_KeepOutXVarSet, m_KeepOutSecXVarSet, m_KeepOutYVarSet;
    bool m_bHasY = false;
    int32_t m_nVarType = 0;
    bool m_bTotal = true, m_bVarsGiven = false;
    std::array<CVectorSpec, 4> m_OneVarSpec;
    int32_t m_nPlotType = 0;
    bool m_bXTotal = true, m_bYTotal = true, m_bYVarsGiven = false, m_bXVarsGiven = false;
    std::array<CVectorSpec, 8> m_TwoVarSpec;
    std::array<CVectorSpec, 2> m_RmseSpec;
    bool m_bPriXTotal = true, m_bSecXTotal = true, m_bPriXVarsGiven = false, m_bSecXVarsGiven = false;
    std::array<CVectorSpec, 8> m_PriSecSpec;
    int32_t m_nPriXVarNo = 0, m_nSecXVarNo = 0;
    CSet m_PriXVarSelSet, m_SecXVarSelSet;
    // The last confirmed page values the pages are handed again.
    int32_t m_nVarianceType = 0;
    std::string m_sXVarText, m_sYVarText;
};
