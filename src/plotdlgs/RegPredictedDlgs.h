#pragma once
// The regression dialogs of predicted values without windows: Predicted vs Measured (vs or and,
// with its table, one Y variable at one component) and Regression and Prediction (the
// coefficients beside the predicted values, with their t- and p-values). Both plot the
// calibration or validation samples chosen in their Samples box.

#include "plotdlgs/RegressionBase.h"

/// What both share: one Y variable, the components with their suggested number, the samples
/// of the options.
class CPredictedPlotDlg : public CYVarPlotDlg {
public:
    using CYVarPlotDlg::CYVarPlotDlg;
    void SetSubOpt(CSubOpt& opt) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    std::string ComponentsText() const override { return m_sComponents; }

    std::string m_sComponents, m_sSuggested;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_PCSet;

protected:
    /// The record's components and Y variables, with the suggested number of components and its
    /// text.
    template <class R>
    void TakeComponents(const R& r, int32_t nSuggested)
    {
        m_nFirstPC = r.GetFirstPC();
        m_nLastPC = r.GetLastPC();
        m_nOptimalPC = nSuggested;
        m_PCSet = r.GetPCSet();
        TakeYVars(r);
        m_sSuggested = SuggestedPCsText(m_nOptimalPC);
    }
    /// Reads the controls, maps the plots and draws the preview again.
    void Remap();
};

// ---- Predicted vs Measured ----------------------------------------------------------------------

inline constexpr int32_t IDC_PVM_TYPE_BOX = 44071, IDC_PVM_VS = 44063, IDC_PVM_AND = 44065,
                         IDC_PVM_TABLE = 44062, IDC_PVM_YVAR_BOX = 44070, IDC_PVM_COMP_BOX = 44074,
                         IDC_PVM_COMPONENTS = 44060, IDC_PVM_SAMPLES_BOX = 44162;

class CPvsMDlg : public CPredictedPlotDlg {
public:
    CPvsMDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    bool IsCompact() const { return m_bCompact; }

    int32_t m_nIncludeTable = 0;
    int32_t m_nPlotType = -1; ///< 0 "Predicted vs Measured", 1 "Predicted and Measured"
    bool m_bValAvailable = false;
    /// The Y variables the model used.
    CSet m_UsableY;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CPvsMDlg>(); }

private:
    bool m_bCompact = false;
};

// ---- Regression and Prediction ------------------------------------------------------------------

inline constexpr int32_t IDC_RP_PLOT_BOX = 44071, IDC_RP_COEF_LABEL = 44219, IDC_RP_TVALUES = 44066,
                         IDC_RP_PVALUES = 44067, IDC_RP_YVAR_BOX = 44070, IDC_RP_COMP_BOX = 44074,
                         IDC_RP_COMPONENTS = 44060, IDC_RP_ALL = 44031, IDC_RP_SAMPLES_BOX = 44162;

class CRegPredDlg : public CPredictedPlotDlg {
public:
    CRegPredDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    bool m_bTValues = false, m_bPValues = false;
    std::string m_sCoefLabel;
    bool m_bWeighted = false, m_bUnweighted = false;
    bool m_bTandP = false, m_bSamplesEditable = true;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CRegPredDlg>(); }
};
