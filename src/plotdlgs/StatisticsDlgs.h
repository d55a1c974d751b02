#pragma once
// The pages of the "Statistics" sheet without windows: "General" (one statistic of the chosen
// sample groups, as lines or a matrix), "Compressed" (percentiles and mean with deviation in two
// panes), "Group" (four panes, one levelled variable each), "Scatter" (samples against the mean)
// and "Cross-Correlation" (the table, the matrix or both). The pages hand the bar layouts to
// their plots.

#include "plotdlgs/PlotPage.h"
#include "plotselect/SelStatChoices.h"
#include "sets/Set.h"

#include <array>
#include <string>
#include <vector>

class CSelStatPlot;

inline constexpr int32_t IDC_ST_SAMPLE_BOX = 44068, IDC_ST_VAR_BOX = 44070, IDC_ST_VARS = 44059,
                         IDC_ST_VAR_SELECT = 44056, IDC_ST_VAR_ALL = 44148, IDC_ST_COUNT_BOX = 44157,
                         IDC_ST_COUNT_LABEL = 44156, IDC_ST_COUNT = 44115, IDC_ST_GROUP_BOX = 44149,
                         IDC_ST_DESIGN = 44117, IDC_ST_CENTER = 44118, IDC_ST_REFERENCE = 44119,
                         IDC_ST_ALL = 44120, IDC_ST_BY_VARS = 44121, IDC_ST_SUBGROUPS = 44122,
                         IDC_ST_GROUP_VARS = 44110, IDC_ST_GROUP_SELECT = 44104, IDC_ST_GROUP_ALL = 44147;
inline constexpr int32_t IDC_ST_MEAN = 44111, IDC_ST_SDEV = 44112, IDC_ST_MEANSDEV = 44113,
                         IDC_ST_PERCENTILES = 44123, IDC_ST_PRECISION = 44114, IDC_ST_LINE = 44001,
                         IDC_ST_MATRIX = 44116;
inline constexpr int32_t IDC_ST_LIST1 = 44150, IDC_ST_LIST2 = 44151, IDC_ST_LIST3 = 44153,
                         IDC_ST_LIST4 = 44154;
inline constexpr int32_t IDC_SC_SAMPLES = 44110, IDC_SC_SELECT = 44158, IDC_SC_ALL = 44120;
inline constexpr int32_t IDC_CC_TABLE = 44062, IDC_CC_MATRIX = 44058;

inline constexpr const char* kStatNoGroupsText =
    "No Sample Groups have been selected.\n\nUsing All Samples group.";
inline constexpr const char* kStatByDesignVarText = "Groups defined by Design Variable No.:";
inline constexpr const char* kStatByCategoryVarText = "Groups defined by Category Var. No.:";

/// The radio button of statistic n (0 Mean to 4 Precision).
int32_t StatRadio(int32_t nStatistic);

/// What every page of the sheet shares: the bar layouts, the variables option, the check of a
/// pending field before OK.
class CStatPageBase : public CPlotPageModel {
public:
    using CPlotPageModel::CPlotPageModel;
    /// The bar layouts in place of the caller's two.
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    int32_t GetTemplateId() const override { return GetTemplate(); }
    bool OnOK() override;

    std::string m_sVariables;
    int32_t m_nFirstVar = 0, m_nLastVar = -1;
    CSet m_VarSet;

protected:
    bool& BusyFlag() override { return ClassBusy<CStatPageBase>(); }
    /// The page's checks after the pending field passed; false keeps the sheet open.
    virtual bool OnPageOK() { return true; }
    const CSelStatPlot* m_pRec = nullptr;
};

/// The sample-group pages: "General" (14018) and "Compressed" (14019).
class CStatGroupsPage : public CStatPageBase {
public:
    explicit CStatGroupsPage(bool bGeneral);
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    /// The groups the choice plots.
    int32_t NumGroupsSelected() const;

    int32_t m_nPlot = 2;     ///< 0 Mean ... 4 Precision (General)
    int32_t m_nPlotType = 0; ///< 0 Line, 1 Matrix (General)
    SStatGroups m_groups;
    bool m_bMatrix = false, m_bPrecision = false;
    int32_t m_nFirstLevVar = 0, m_nLastLevVar = 0;
    CSet m_LevVarSet;
    std::vector<std::string> m_LevVarNames;
    bool m_bDesign = false, m_bHasCenter = false, m_bHasRef = false, m_bHasLevVars = false;
    int32_t m_nMainGroups = 0, m_nSubgroups = 0;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool OnPageOK() override;

private:
    bool IsGeneral() const { return m_bGeneral; }
    void EnableGroups(bool bEnable);
    void ShowCount();
    void OnStatistic(int32_t nStatistic);
    bool m_bGeneral;
};

/// "Group" (14020): four lists of the levelled variables.
class CStatGroupPage : public CStatPageBase {
public:
    CStatGroupPage();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    int32_t NumGroupsSelected() const;

    std::array<int32_t, 4> m_anVar{};
    int32_t m_nFirstLevVar = 0, m_nLastLevVar = 0;
    std::vector<std::string> m_LevVarNames;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;

private:
    void ShowCount();
};

/// "Scatter" (14022): the samples against the mean of all samples.
class CStatScatPage : public CStatPageBase {
public:
    CStatScatPage();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;

    std::string m_sSamples;
    int32_t m_nFirstSam = 0, m_nLastSam = -1;
    CSet m_SamSet, m_KeptOutSams, m_UsableSams;
    std::vector<std::string> m_SamNames;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool OnPageOK() override;
};

/// "Cross-Correlation" (14067): the table, the matrix plot or both; one stays ticked.
class CStatCorrPage : public CStatPageBase {
public:
    CStatCorrPage();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetResDepOpt(CResDepOpt& /*dep*/) override {}
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;

    bool m_bTable = true, m_bMatrix = true;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
};
