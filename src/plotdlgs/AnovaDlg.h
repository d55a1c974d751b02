#pragma once
// The dialog of Plot > Analysis of Variance: the analysis-of-variance table of one response, or,
// where the result offers them, the multiple comparisons of the levels of one design variable
// for one response with a set of reference samples. A result with the table alone shows a
// compact dialog.

#include "plotdlgs/PlotPage.h"
#include "sets/Set.h"

#include <string>
#include <vector>

inline constexpr int32_t IDC_ANOVA_TABLE = 44076, IDC_ANOVA_MULTCOMP = 44077, IDC_ANOVA_TABLE_TEXT = 44099,
                         IDC_ANOVA_PLOT_BOX = 44071, IDC_ANOVA_VARS_BOX = 44070, IDC_ANOVA_XLABEL = 44079,
                         IDC_ANOVA_X = 44209, IDC_ANOVA_XCOMBO = 44211, IDC_ANOVA_YLABEL = 44080,
                         IDC_ANOVA_Y = 44210, IDC_ANOVA_YCOMBO = 44212, IDC_ANOVA_REF_BOX = 44162,
                         IDC_ANOVA_REFSAMS = 44078, IDC_ANOVA_SELECT = 44054, IDC_ANOVA_ALL = 44031;

/// Plot ids: 41 the table, 42 the multiple comparisons.
inline constexpr int32_t kAnovaTable = 41, kAnovaMultComp = 42;

class CVarDlg : public CPlotPageModel {
public:
    CVarDlg();
    void Initialize(IPlotSelRecord* pRecord, CSubOpt& opt, CResDepOpt& dep, int32_t nPane, int32_t nLayout1V,
                    int32_t nLayoutMat) override;
    void TakeOver(IPlotSelRecord& record) override;
    void SetResDepOpt(CResDepOpt& dep) override;
    void InitSelTable() override;
    void MapSelToPlot() override;
    void OnInitDialog() override;
    void OnCommand(int32_t nId) override;
    bool OnOK() override;
    bool IsCompact() const { return m_bCompact; }

    int32_t m_nPlot = -1; ///< 0 "ANOVA Table", 1 "Multiple Comparisons"
    std::string m_sRefSams, m_sXVar, m_sYVar;
    int32_t m_nSignificanceLevelType = 0;
    bool m_bMultComp = false;
    CSet m_SamSet, m_KeptOutSams, m_UsedSams;
    bool m_bRefSamsAvailable = false;
    int32_t m_nFirstXVar = 0, m_nLastXVar = 0;
    std::vector<std::string> m_XNames;
    int32_t m_nFirstYVar = 0, m_nLastYVar = 0;
    std::vector<std::string> m_YNames;
    int32_t m_nFirstSam = 0;
    std::vector<std::string> m_SamNames;

protected:
    void CreateControls() override;
    void ExchangeData(bool bSave) override;
    int PerformCheck(int32_t nId) override;
    bool& BusyFlag() override { return ClassBusy<CVarDlg>(); }

private:
    void OnPlotKind(int32_t nPlot);
    void EnableRefSamples(bool b);
    int CheckVariable(int32_t nEdit, int32_t nCombo);
    int CheckRefSamples();
    bool m_bCompact = false;
};
