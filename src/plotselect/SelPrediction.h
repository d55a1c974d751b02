#pragma once
// The records of prediction results (two-way and three-way) and of classification results. The
// prediction's bounds are ranges (SelRanges.h); a three-way prediction keeps its primary X
// variables in the X range.

#include "plotselect/SelRanges.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSelPredPlot : public CSelRangedPlot {
public:
    /// Bounds and names from the predictions "yPredicted" (86) and the X residuals "Eix" (37; of
    /// the suggested number of components for a three-way result). Name lists are replaced.
    void ReInit(const std::string& sName, CResData* pRes) override;
    void SetPlotSel(const SPredPredPage& page);
    void SetPlotSel(const SPredResidPage& page);
    void SetPlotSel(const SPredResidPage3D& page);
    SPredPredPage GetPredPage() const;
    SPredResidPage GetResidPage() const;
    SPredResidPage3D GetResidPage3D() const;
    void SetGenParam(const std::string& s) { m_sComponents = s; }

    int32_t GetXVarMode() const { return m_nXVarMode; }
    /// 1 primary, 2 secondary.
    int32_t GetXVarType() const { return m_nXVarType; }
    int32_t GetPriXVarNo() const { return m_nPriXVarNo; }
    int32_t GetSecXVarNo() const { return m_nSecXVarNo; }
    bool GetIncludeYRef() const { return m_bIncludeYRef; }
    int32_t GetPredPlot() const { return m_nPredPlot; }
    bool GetIncludeTable() const { return m_bIncludeTable; }
    const CVectorSpec& GetPredictedSpec() const { return m_vsPredicted; }
    const CVectorSpec& GetDeviationSpec() const { return m_vsDeviation; }
    const CVectorSpec& GetExtraValPredSpec() const { return m_vsExtraValPred; }
    const CVectorSpec& GetRefPredSpec() const { return m_vsRefPred; }
    int32_t GetPredYVar() const { return m_nPredYVar; }
    int32_t GetPredPC() const { return m_nPredPC; }
    int32_t GetResidPlot() const { return m_nResidPlot; }
    const CVectorSpec& GetResidSpec() const { return m_vsResid; }
    const CVectorSpec& GetLeverageSpec() const { return m_vsLeverage; }
    int32_t GetResid3DPlot() const { return m_nResid3DPlot; }
    const CVectorSpec& GetResid3DSpec() const { return m_vsResid3D; }
    const CVectorSpec& GetLeverage3DSpec() const { return m_vsLeverage3D; }
    bool GetResid3DMatrix() const { return m_bResid3DMatrix; }
    const std::string& GetComponents() const { return m_sComponents; }
    bool GetXVariables() const { return m_bXVariables; }

private:
    void ReInitThreeWay(CResData& res);

    int32_t m_nXVarMode = 0, m_nXVarType = 1;
    int32_t m_nPriXVarNo = 0, m_nSecXVarNo = 0;
    bool m_bIncludeYRef = false;
    int32_t m_nPredPlot = 0;
    bool m_bIncludeTable = true;
    CVectorSpec m_vsPredicted, m_vsDeviation, m_vsExtraValPred, m_vsRefPred;
    int32_t m_nPredYVar = 0, m_nPredPC = 0;
    int32_t m_nResidPlot = 0;
    CVectorSpec m_vsResid, m_vsLeverage;
    int32_t m_nResid3DPlot = 0;
    CVectorSpec m_vsResid3D, m_vsLeverage3D;
    bool m_bResid3DMatrix = false;
    std::string m_sComponents;
    bool m_bXVariables = false;
    // The last choices of the pages, handed out again.
    std::string m_sPredYVar, m_sPredPCs, m_sResidSample, m_sResidPCs;
    std::string m_sPriXVar, m_sSecXVar, m_sResid3DSample;
};

class CSelClassPlot : public CSelPreDefPlot {
public:
    /// The class models (their components used) and names; the default is the classification
    /// table of the first model projected onto the second.
    void ReInit(const std::string& sName, CResData* pRes) override;
    /// Model indices outside the result's models fail "CSelClassPlot::SetPlotSel" and build
    /// nothing.
    void SetPlotSel(const SClassifDlg& dlg);
    SClassifDlg GetDialog() const;

    int32_t GetNumModels() const { return static_cast<int32_t>(m_ModelPCsUsed.size()); }
    /// The number of components class model i (from 0) uses.
    int32_t GetModelPCsUsed(int32_t i) const;
    const std::vector<std::string>& GetModelNames() const { return m_ModelNames; }
    int32_t GetClassPlot() const { return m_nClassPlot; }
    int32_t GetModel1() const { return m_nModel1; }
    int32_t GetModel2() const { return m_nModel2; }
    const std::array<CVectorSpec, 2>& GetModelDist1() const { return m_vsModelDist1; }
    const std::array<CVectorSpec, 2>& GetModelDist2() const { return m_vsModelDist2; }
    const std::array<CVectorSpec, 2>& GetSi() const { return m_vsSi; }
    const CVectorSpec& GetHiClass() const { return m_vsHiClass; }
    const CVectorSpec& GetSiS0() const { return m_vsSiS0; }
    const CVectorSpec& GetModelDistance() const { return m_vsModelDistance; }
    const CVectorSpec& GetDiscrPower() const { return m_vsDiscrPower; }
    const CVectorSpec& GetModelPower() const { return m_vsModelPower; }

private:
    std::vector<int32_t> m_ModelPCsUsed;
    std::vector<std::string> m_ModelNames;
    int32_t m_nClassPlot = 3;
    int32_t m_nModel1 = 0, m_nModel2 = 0;
    std::array<CVectorSpec, 2> m_vsModelDist1, m_vsModelDist2, m_vsSi;
    CVectorSpec m_vsHiClass, m_vsSiS0, m_vsModelDistance, m_vsDiscrPower, m_vsModelPower;
};
