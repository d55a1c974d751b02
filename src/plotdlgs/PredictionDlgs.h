/*
 * Three page models derive from CPlotPageModel and override the same set of hooks. Initialize and
 * TakeOver receive the selection record, MapSelToPlot and InitSelTable deal with the selection,
 * and OnInitDialog, OnCommand and OnOK answer the dialog events. Between these calls the state
 * lives in public members, which ExchangeData moves to or from the controls, depending on bSave.
 * Controls are addressed by number alone, so the constants above each class belong to that class's
 * page.
 */
#pragma once
// The plot pages of prediction results (the predictions with their table, the sample residuals
// or the leverage, of two-way and three-way models) and the dialog of classification results (one
// of seven plots, of one or two class models), without windows.

#include "plotdlgs/PlotPage.h"
#include "sets/Set.h"

#include <string>
#include <vector>

// ---- Predicted ----------------------------------------------------------------------------------

inline constexpr int32_t IDC_PP_DEVIATION = 44175, IDC_PP_REFERENCE = 44176, IDC_PP_TABLE = 44062,
                         IDC_PP_YVAR = 44059, IDC_PP_YLIST = 44163, IDC_PP_COMP_BOX = 44074,
                         IDC_PP_COMPONENTS = 44060, IDC_PP_ALL = 44031, IDC_PP_UPDOWN = 44174;

// The component choice is held twice, as the text in m_sComponents and as the set in m_PCSet, and
// the Y-variables likewise in m_sYVarNo and m_YVarSet. Code that changes one form has to keep the
// other in mind.
class CPredPredPage : public CPlotPageModel {
public:
    CPredPredPage();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    int32_t GetTemplateId() const override { return 14035; }
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    std::string ComponentsText() const override { return m_sComponents; }
    bool IsSingleNumberMode() const { return m_bSingleMode; }

    // The start value -1 matches neither plot, so an unset page can be told from one that shows
    // plot 0.
    int32_t m_nPlot = -1; ///< 0 "Predicted with Deviation", 1 "Predicted vs Reference"
    int32_t m_nIncludeTable = 0;
    std::string m_sYVarNo, m_sComponents, m_sSuggested;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_PCSet;
    int32_t m_nFirstYVar = 0, m_nLastYVar = 0;
    CSet m_YVarSet;
    std::vector<std::string> m_YNames;
    bool m_bReference = false;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    // The flag is picked by the class given as template argument. A new page class must name
    // itself here; with another class's name the two would share one flag.
    bool& BusyFlag() override { return ClassBusy<CPredPredPage>(); }

private:
    void SetComponentMode(bool bSingle);
    int CheckComponents();
    bool m_bSingleMode = false;
};

// ---- Residuals/Leverage -------------------------------------------------------------------------

inline constexpr int32_t IDC_PR_RESIDUALS = 44107, IDC_PR_LEVERAGE = 44178, IDC_PR_SAMPLE = 44110,
                         IDC_PR_SAMLIST = 44177, IDC_PR_SAM_BOX = 44068, IDC_PR_COMPONENTS = 44060,
                         IDC_PR_ALL = 44031;
// Control numbers are distinct only within one page: 44062 is the table control of the predictions
// page and the secondary X field here. Look a number up only among the controls of the page it
// belongs to.
inline constexpr int32_t IDC_PR3_MODE_BOX = 44249, IDC_PR3_PRIMARY = 44254, IDC_PR3_SECONDARY = 44255,
                         IDC_PR3_LINE = 44272, IDC_PR3_MATRIX = 44271, IDC_PR3_PRI_BOX = 44075,
                         IDC_PR3_PRIX = 44061, IDC_PR3_PRILIST = 44164, IDC_PR3_SEC_BOX = 44077,
                         IDC_PR3_SECX = 44062, IDC_PR3_SECLIST = 44165;

/// The two-way page (14036) or the three-way one (14066).
class CPredResidPage : public CPlotPageModel {
public:
    // Without an argument this is the two-way page. The class declares no setter for the choice,
    // so it is made once, at construction.
    explicit CPredResidPage(bool b3D = false);
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    int32_t GetTemplateId() const override { return m_b3D ? 14066 : 14036; }
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    std::string ComponentsText() const override { return m_sComponents; }
    /// The components as an option: component 0 goes (no result of these pages plots it); an
    /// empty set becomes "1".
    static std::string RemovePC0(const std::string& sSet);

    int32_t m_nPlot = -1; ///< 0 "Sample Residuals", 1 "Leverage"
    std::string m_sSample, m_sComponents, m_sSuggested;
    int32_t m_nFirstPC = 0, m_nLastPC = 0, m_nOptimalPC = 0;
    CSet m_PCSet;
    int32_t m_nFirstSam = 0, m_nLastSam = 0;
    std::vector<std::string> m_SamNames;
    // Three-way only.
    int32_t m_nXVarMode = 0; ///< 0 "Primary X", 1 "Secondary X"
    bool m_bMatrix = false;
    std::string m_sPriXVar, m_sSecXVar, m_sXOption, m_sYOption;
    int32_t m_nFirstPriX = 0, m_nLastPriX = 0, m_nFirstSecX = 0, m_nLastSecX = 0;
    std::vector<std::string> m_PriXNames, m_SecXNames;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CPredResidPage>(); }

private:
    void EnableGroup(std::initializer_list<int32_t> ids, bool b);
    void ShowGroup(std::initializer_list<int32_t> ids, bool b);
    void LeverageState();
    // Decides between template 14066 (true) and 14036 (false) in GetTemplateId, and so which set
    // of control numbers applies.
    bool m_b3D;
};

// ---- Classification -----------------------------------------------------------------------------

inline constexpr int32_t IDC_CL_COOMANS = 44200, IDC_CL_MODEL_BOX = 44072, IDC_CL_LABEL1 = 44075,
                         IDC_CL_MODEL1 = 44207, IDC_CL_LABEL2 = 44173, IDC_CL_MODEL2 = 44208;
/// The seven radio buttons in their order: 44200 to 44206.
inline constexpr int32_t kClassifRadio(int32_t nChoice)
{
    // Choice 0 gives 44200 and choice 6 gives 44206. The argument must stay within 0 to 6: 7 would
    // already give 44207, the first model list. Nothing here checks it.
    return IDC_CL_COOMANS + nChoice;
}

// Unlike the two pages above, this class leaves GetTemplateId, SetResDepOpt and ComponentsText to
// the base class and overrides PlotChoice instead.
class CClassifDlg : public CPlotPageModel {
public:
    CClassifDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    // Passes m_nPlot on unchanged, so a caller gets -1 as long as no plot has been set.
    int32_t PlotChoice() const override { return m_nPlot; }

    int32_t m_nPlot = -1;
    // Both start at -1, which is no valid zero-based position; test for it before using either as
    // an index.
    int32_t m_nModel1 = -1, m_nModel2 = -1;
    std::string m_sLabel1 = "Data From Model:", m_sLabel2 = "Projected Onto Model:";
    std::vector<std::string> m_ModelNames;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CClassifDlg>(); }

private:
    void OnChoice(int32_t nChoice);
};
