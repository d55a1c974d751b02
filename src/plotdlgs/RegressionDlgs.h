#pragma once
// The plot dialogs of regression results without windows: Regression Overview (two-way and
// three-way), Regression Coefficients, Predicted vs Measured, Regression and Prediction, X-Y
// Relation Outliers and Sample Outliers. Each fills its record's dialog choice; the Y-variable
// number edit and its name list follow each other.

#include "plotdlgs/PlotPage.h"
#include "plotselect/SelDesignChoices.h"
#include "sets/Set.h"

#include <array>
#include <string>
#include <vector>

/// The Y-variable number edit and its list of names.
inline constexpr int32_t IDC_REG_YVAR = 44059, IDC_REG_YLIST = 44163;

/// A dialog with a Y-variable number edit tied to a list of the Y names.
class CYVarPlotDlg : public CPlotPageModel {
public:
    using CPlotPageModel::CPlotPageModel;
    void OnCommand(int32_t nId) override;

    int32_t m_nFirstYVar = 0, m_nLastYVar = 0;
    CSet m_YVarSet;
    std::vector<std::string> m_YNames;
    std::string m_sYVarNo;

protected:
    /// Fills the list with every name (the number's entry selected) and the edit's range.
    void InitYControls();
    /// The edit's range check; a valid number selects its list entry. 0 refused (focus back).
    int CheckYVar(const char* sTag);
    void MakeYControls();
};

// ---- Regression Overview ----------------------------------------------------------------------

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
    bool& BusyFlag() override;

private:
    bool m_b3D;
};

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
    bool& BusyFlag() override;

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
    bool& BusyFlag() override;

private:
    void ShowGroups(bool bY, bool bPri, bool bSec);
    void OnPlotType(bool bLine);
    void OnSlice(int32_t nSlice);
    int CheckVariable(int32_t nEdit);
};

// ---- Predicted vs Measured ----------------------------------------------------------------------

inline constexpr int32_t IDC_PVM_TYPE_BOX = 44071, IDC_PVM_VS = 44063, IDC_PVM_AND = 44065,
                         IDC_PVM_TABLE = 44062, IDC_PVM_YVAR_BOX = 44070, IDC_PVM_COMP_BOX = 44074,
                         IDC_PVM_COMPONENTS = 44060, IDC_PVM_SAMPLES_BOX = 44162;

class CPvsMDlg : public CYVarPlotDlg {
public:
    CPvsMDlg();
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
    std::string ComponentsText() const override { return m_sComponents; }
    bool IsCompact() const { return m_bCompact; }

    std::string m_sComponents, m_sSuggested;
    int32_t m_nIncludeTable = 0;
    int32_t m_nPlotType = -1; ///< 0 "Predicted vs Measured", 1 "Predicted and Measured"
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_PCSet;
    bool m_bValAvailable = false;
    /// The Y variables the model used.
    CSet m_UsableY;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override;

private:
    bool m_bCompact = false;
};

// ---- Regression and Prediction ------------------------------------------------------------------

inline constexpr int32_t IDC_RP_PLOT_BOX = 44071, IDC_RP_COEF_LABEL = 44219, IDC_RP_TVALUES = 44066,
                         IDC_RP_PVALUES = 44067, IDC_RP_YVAR_BOX = 44070, IDC_RP_COMP_BOX = 44074,
                         IDC_RP_COMPONENTS = 44060, IDC_RP_ALL = 44031, IDC_RP_SAMPLES_BOX = 44162;

class CRegPredDlg : public CYVarPlotDlg {
public:
    CRegPredDlg();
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
    std::string ComponentsText() const override { return m_sComponents; }

    bool m_bTValues = false, m_bPValues = false;
    std::string m_sSuggested, m_sComponents, m_sCoefLabel;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_PCSet;
    bool m_bWeighted = false, m_bUnweighted = false;
    bool m_bTandP = false, m_bSamplesEditable = true;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override;
};

// ---- X-Y Relation Outliers ----------------------------------------------------------------------

inline constexpr int32_t IDC_RO_SINGLE = 44091, IDC_RO_DOUBLE = 44092, IDC_RO_QUAD = 44093;
inline constexpr std::array<int32_t, 4> kRegOutEditIds{44220, 44221, 44223, 44225};

class CRegOutDialog : public CPlotPageModel {
public:
    CRegOutDialog();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;

    int32_t m_nPlotKind = -1; ///< 0 "Single", 1 "Double", 2 "Quadruple"
    std::string m_sSuggested, m_sComponents;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    std::array<std::string, 4> m_asEdit;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override;

private:
    void ApplyKind();
};

// ---- Sample Outliers ----------------------------------------------------------------------------

inline constexpr int32_t IDC_SO_VEC1 = 44018, IDC_SO_VEC2 = 44019, IDC_SO_INFLUENCE = 44020,
                         IDC_SO_YRESID_LABEL = 44075;

class CSampOutDlg : public CPlotPageModel {
public:
    CSampOutDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetSubOpt(CSubOpt& opt) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    bool OnOK() override;

    std::string m_sSuggested, m_sVector1, m_sVector2, m_sInfluence;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_PCSet;
    bool m_bHasY = false;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override;
};

/// "Components (Suggested no. is %ld)" above 0, else "Components (No PC is validated)".
std::string ComponentsCaption(int32_t nSuggested);
