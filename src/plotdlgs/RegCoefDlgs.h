#pragma once
// The Regression Coefficients dialogs without windows: the two-way one (a line over the X
// variables with its statistics, or a matrix over the Y variables) and the three-way one (a line
// along the primary or secondary X variables, or one of the three matrix slices). Each fills its
// record's dialog choice.

#include "plotdlgs/RegressionBase.h"
#include "plotselect/SelDesignChoices.h"

// ---- Regression Coefficients --------------------------------------------------------------------

inline constexpr int32_t IDC_RC_PLOT_BOX = 44247, IDC_RC_WEIGHTED = 44248, IDC_RC_RAW = 44249,
                         IDC_RC_STAT_BOX = 44071, IDC_RC_COEF_LABEL = 44219, IDC_RC_TVALUES = 44066,
                         IDC_RC_PVALUES = 44067, IDC_RC_STDERR = 44064, IDC_RC_TYPE_BOX = 44069,
                         IDC_RC_LINE = 44001, IDC_RC_MATRIX = 44058, IDC_RC_YVAR_BOX = 44073,
                         IDC_RC_COMP_BOX = 44159, IDC_RC_COMPONENTS = 44060, IDC_RC_UPDOWN = 44081,
                         IDC_RC_ALL = 44031;

class CRegCoefDlg : public CYVarPlotDlg {
public:
    CRegCoefDlg();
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
    /// The selection of an initialised dialog without a window.
    int PrepareSelection();
    bool IsWeighted() const { return m_bWeighted; }
    /// Whether the components field takes one number (Matrix) rather than a set (Line).
    bool IsSingleNumberMode() const { return m_bSingleMode; }
    SRegCoefDlg Choice() const;

    std::string m_sComponents, m_sCompCaption;
    bool m_bTValues = false, m_bPValues = false, m_bStdError = false;
    int32_t m_nPlotType = -1; ///< 0 "Line", 1 "Matrix"
    bool m_bUnweighted = false, m_bWeighted = false;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_AllPCs;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CRegCoefDlg>(); }

private:
    void SetComponentMode(bool bMatrix);
    void OnPlotType(bool bLine);
    void Reformat();
    bool HasPCs() const;
    int CheckComponents();
    bool m_bSingleMode = false;
    bool m_bTableFilled = false;
};

// ---- Three-way Regression Coefficients ---------------------------------------------------------

inline constexpr int32_t IDC_RC3_WEIGHTED = 44248, IDC_RC3_RAW = 44249, IDC_RC3_PLOT_BOX = 44247,
                         IDC_RC3_LINE = 44001, IDC_RC3_MATRIX = 44058, IDC_RC3_XVARS_BOX = 44252,
                         IDC_RC3_LINE_PRI = 44250, IDC_RC3_LINE_SEC = 44251, IDC_RC3_PRI_SEC = 44254,
                         IDC_RC3_PRI_Y = 44255, IDC_RC3_SEC_Y = 44256, IDC_RC3_Y_BOX = 44073,
                         IDC_RC3_YVAR = 44059, IDC_RC3_YLIST = 44163, IDC_RC3_PRI_BOX = 44074,
                         IDC_RC3_PRIX = 44061, IDC_RC3_PRILIST = 44164, IDC_RC3_SEC_BOX = 44075,
                         IDC_RC3_SECX = 44062, IDC_RC3_SECLIST = 44165, IDC_RC3_COMP_BOX = 44159,
                         IDC_RC3_COMPONENTS = 44060, IDC_RC3_UPDOWN = 44081, IDC_RC3_ALL = 44031;

class CRegCoefDlg3D : public CPlotPageModel {
public:
    CRegCoefDlg3D();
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

    std::string m_sComponents, m_sYVar, m_sPriXVar, m_sSecXVar, m_sCompCaption;
    int32_t m_nPlotType = 0;  ///< 0 "Line", 1 "Matrix"
    int32_t m_nLineXVars = 0; ///< 0 "Primary X", 1 "Secondary X"
    int32_t m_nSlice =
        0; ///< the matrix: 0 primary against secondary, 1 primary against Y, 2 secondary against Y
    bool m_bWeighted = true, m_bUnweighted = false;
    int32_t m_nFirstPC = 1, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_CompSet;
    int32_t m_nFirstYVar = 0, m_nLastYVar = 0, m_nFirstPriX = 0, m_nLastPriX = 0, m_nFirstSecX = 0,
            m_nLastSecX = 0;
    std::vector<std::string> m_YNames, m_PriXNames, m_SecXNames;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CRegCoefDlg3D>(); }

private:
    /// The three variable pickers: number edit, name list, first number.
    struct SPicker {
        int32_t nEdit, nList, nFirst;
    };
    SPicker Picker(int32_t nEdit) const;
    void ShowGroups(bool bY, bool bPri, bool bSec);
    void OnPlotType(bool bLine);
    void OnSlice(int32_t nSlice);
};
