#pragma once
// The dialog of Plot > Important Variables: the regression coefficients above the loading weights
// (the loadings of a PCR result) for one Y variable and one number of components; the three-way
// dialog also chooses the loading weights of the primary or of the secondary X variables.

#include "plotdlgs/PlotPage.h"

#include <string>
#include <vector>

inline constexpr int32_t IDC_IMP_REGCOEF_LABEL = 44219, IDC_IMP_LOADWT_LABEL = 44260,
                         IDC_IMP_COMPONENTS = 44060, IDC_IMP_YVAR = 44059, IDC_IMP_YCOMBO = 44163,
                         IDC_IMP_MODE_BOX = 44249, IDC_IMP_PRIMARY = 44254, IDC_IMP_SECONDARY = 44255;

class CImpVarDlg : public CPlotPageModel {
public:
    explicit CImpVarDlg(bool b3D = false);
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    std::string ComponentsText() const override { return m_sComponents; }

    std::string m_sRegCoefLabel, m_sLoadWtLabel, m_sComponents, m_sSuggestedPCs, m_sYVariable;
    bool m_bUnweighted = false, m_bWeighted = false;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    int32_t m_nFirstYVar = 0, m_nLastYVar = 0;
    std::vector<std::string> m_YVarNames;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override;

private:
    const char* Tag() const { return m_b3D ? "CImpVar3DDlg" : "CImpVarDlg"; }
    int CheckYVar();
    int CheckComponents();
    bool m_b3D;
};
