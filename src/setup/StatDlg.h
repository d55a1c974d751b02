#pragma once
// The set-up sheet of the descriptive statistics without windows: the samples and the variables,
// the variables whose levels split the samples into sub-groups (chosen in the "Sample Subgrouping"
// dialog from the samples page) and whether cross-correlations are computed. Its OK checks the
// pages and the missing values, creates the statistics calculator and fills it.

#include "setup/AnaDlgs.h"

#include <cstdint>
#include <string>

/// Control ids of the statistics sheet.
enum EStatControlId : int32_t {
    IDC_CROSS_CORRELATION = 1271,
    IDC_DEFINE_GROUPS = 1228,
    IDC_SUBGROUPS_LABEL = 1177,
    IDC_SUBGROUP_VARS = 1194,
    IDC_VARIABLES_LABEL = 1190,
    IDC_SUBGROUP_COUNT = 1061,
    IDC_GROUPS_LABEL = 1193,
};

/// The section of the run-time context that remembers the table the sheet last ran on.
inline constexpr const char* DIR_STAT_ANALYSIS = "DIALOG\\STAT_ANALYSIS";

class CStatDlg : public CAnaDlgs {
public:
    CStatDlg(CRawData* pRawData, bool bUseDataDefaults, bool bSimpleMode, int32_t nSelectPage);
    ~CStatDlg() override;

    // --- CSheetModel / CAnaDlgs ---
    bool OnInitDialog() override;
    void OnCommand(int32_t nPage, int32_t nId, int32_t nNotify) override;
    void OnOK() override;

    /// The variables whose levels form the sub-groups.
    const CSet& GetSubGroupVars() const { return m_SubGroupVars; }
    /// "D&efine...": the sub-group dialog over the levelled variables; its OK updates the counts.
    void OnDefineGroups();
    /// The two counts of the samples page.
    void UpdateSubgroupCounts();
    /// 1 accepted, 2 something was kept out (check again), 0 stop.
    int CheckAll();

protected:
    void OnInitPage(int32_t nKey) override;
    bool GetPredefinedSetName(int32_t nKey, std::string& sName) override;
    bool IsSetAllowed(const CSet& set, int32_t nKey) override;
    int ValidateKeepOut(const CSet& set, CSet& keptOut, int32_t nKey, bool bEditing) override;
    void OnSetChanged(int32_t nKey) override;
    virtual void ReadContextDir();
    virtual void WriteContextDir();

private:
    /// "Calculate Cross-Correlation" follows the X set: off for a spectra set.
    void UpdateCrossCorrelation();

    CSet m_SubGroupVars;
};

/// Task > Statistics builds this sheet.
void RegisterStatisticsSheet();
