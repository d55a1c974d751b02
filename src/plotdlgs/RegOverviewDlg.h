#pragma once
// The Regression Overview dialog of two-way and three-way regression results without windows:
// the Y variable and the components of its four panes (scores, loadings or loading weights or
// regression coefficients, explained variance, predicted vs measured).

#include "plotdlgs/RegressionBase.h"

inline constexpr int32_t IDC_ROV_PANE1 = 44226, IDC_ROV_PANE2 = 44227, IDC_ROV_COMP_BOX = 44159,
                         IDC_ROV_VEC1 = 44018, IDC_ROV_VEC2 = 44019, IDC_ROV_PVSM = 44020,
                         IDC_ROV_PRIMARY = 44247, IDC_ROV_SECONDARY = 44248;

class CRegOviewDlg : public CYVarPlotDlg {
public:
    /// The two-way dialog (14028) or the three-way one (14052).
    explicit CRegOviewDlg(bool b3D = false);
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    bool Is3D() const { return m_b3D; }

    std::string m_sCompCaption, m_sPane1, m_sPane2;
    std::string m_sVector1, m_sVector2, m_sPvsM;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_PCSet;
    bool m_bSpectra = false, m_bBiPlot = false, m_bLoadWeights = false, m_bRegCoef = false,
         m_bWeighted = false;
    bool m_bYVariables = false;
    int32_t m_nXVarMode = 0; ///< three-way: 0 "Primary X", 1 "Secondary X"

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CRegOviewDlg>(); }

private:
    template <class R>
    void Take(const R& r);
    bool m_b3D;
};
